// A floating letter of the bonus word: it bobs while armed, is taken by the first character that
// touches it while a game is in progress, announces its letter (the first character of its
// object's name) with `onAlphabetPickup`, rises 1.5 over 1.5 s and is put away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine
{
class Collider;
} // namespace engine

class AlphabetPickup : public engine::Component
{
public:
    static inline engine::Event<char> onAlphabetPickup;

    static constexpr float maxAngleRotate = 30.0f;
    /// Seconds of the rise after it is taken, and its height.
    static constexpr float kRiseSeconds = 1.5f;
    static constexpr float kRiseHeight = 1.5f;

    bool _isCollected = false;
    float defY = 0.0f;

    /// Arms the letter at its current height.
    void Initialize();
    /// Ends its rise (the pool's reset).
    void ResetToDefaults();

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
