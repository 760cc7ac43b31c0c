// The experience bar: the current and next level numbers and a fill of the experience gained in
// this level. A gain fills the bar to the new share; a level-up fills it to the end, starts again
// from empty at the new level, and swells the bar once. Offered to screens; no screen of this game
// shows experience.
#pragma once

#include "engine/core/GameObject.h"
#include "game/session/SessionDetails.h"

#include <optional>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIXPLevelBar : public engine::Component
{
public:
    /// A gain's fill time, and each half of a level-up, seconds; the level-up's swell.
    static constexpr float kGainSeconds = 0.5f;
    static constexpr float kLevelUpHalfSeconds = 0.25f;
    static constexpr float kSwellScale = 1.35f;
    static constexpr float kSwellSeconds = 0.5f;

    engine::Ref<engine::ui::Text> CurrLevelText;
    engine::Ref<engine::ui::Text> NextLevelText;
    engine::Ref<engine::ui::Image> ProgImg;
    /// Shown after a level-up (may be absent).
    engine::Ref<engine::GameObject> LevelUpObj;
    /// The details shown last.
    std::optional<XpLevelDetails> prevXpd;

    /// The share of the level's experience in `details` (0 when the level needs none).
    static float Ratio(const XpLevelDetails& details);

    /// Shows `details`, at once or (isTween) as a gain or a level-up from the previous details.
    void UpdateDetails(const XpLevelDetails& details, bool isTween);
    void ShowLevelUp(const XpLevelDetails& details);
    void ShowNormalXPGain(const XpLevelDetails& details);

    void OnDisable() override;

private:
    void SetTexts(const XpLevelDetails& details);
    void FillTo(float to, float seconds, std::function<void()> then);
};
