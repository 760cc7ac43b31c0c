// The burst that marks a purchase of one upgrade: an image in the upgrade's colour that, each time
// that upgrade is bought, grows from its own scale to twice it while it fades out over half a
// second, then hides. A purchase during the burst restarts it from the start.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/framework/UpgradeType.h"

namespace engine::ui
{
class CanvasGroup;
class Image;
} // namespace engine::ui

class UIUpgradeFX : public engine::Component
{
public:
    /// Length of the burst, seconds, and its final scale (times defScale).
    static constexpr float kSeconds = 0.5f;
    static constexpr float kGrowth = 2.0f;

    UpgradeType type = UpgradeType::CharactersStart;
    engine::Vector3 defScale{1.0f};
    engine::Ref<engine::ui::Image> fxImg;
    engine::Color defCol = engine::Color::White();

    /// Plays the burst from its start.
    void ShowFX();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection m_upgraded;
};
