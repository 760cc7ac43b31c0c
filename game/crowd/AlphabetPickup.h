// A floating letter of the bonus word: it bobs while armed, is taken by the first character that
// touches it while a game is in progress, announces its letter (the first character of its
// object's name) with `onAlphabetPickup`, rises 1.5 and fades out over 1.5 s and is put away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/session/PlayEvents.h"

#include <memory>

namespace engine
{
class Collider;
class Material;
class TextLabel;
} // namespace engine

class AlphabetPickup : public engine::Component
{
public:
    /// Raised with the letter when a letter pickup is taken.
    static inline engine::Event<char>& onAlphabetPickup = PlayEvents::onAlphabetPickup;

    static constexpr float maxAngleRotate = 30.0f;
    /// Seconds of the rise after it is taken, and its height.
    static constexpr float kRiseSeconds = 1.5f;
    static constexpr float kRiseHeight = 1.5f;

    /// Its tile's own material (drawn blended, so it can fade), and the letter's label.
    std::shared_ptr<engine::Material> mat;
    engine::Ref<engine::TextLabel> label;
    bool _isCollected = false;
    float defY = 0.0f;

    /// Arms the letter at its current height.
    void Initialize();
    /// Ends its rise and shows it opaque again (the pool's reset).
    void ResetToDefaults();

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Opacity of the tile and the letter, 0..1.
    void SetOpacity(float opacity);
};
