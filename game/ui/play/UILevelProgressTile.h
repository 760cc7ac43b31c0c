// One tile of the level progress bar: the level number (or a bonus or boss picture), green when
// complete, enlarged with an indicator while current. When its level is finished it turns complete
// after 1 s, and the next level's tile becomes current after 3 s.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenService.h"

#include <cstdint>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

/// What one tile shows.
struct LevelProgressTileDetails
{
    std::int32_t levelId = 0;
    std::int32_t stageId = 0;
    bool isEndTile = false;
    bool isCurrent = false;
    bool isComplete = false;
    bool isBonus = false;
    bool isBoss = false;
};

class UILevelProgressTile : public engine::Component
{
public:
    /// Scale of the current tile.
    static constexpr float kCurrentScale = 1.35f;
    /// Seconds after a level's finish until its tile completes, and until the next one is current.
    static constexpr float kCompleteDelaySeconds = 1.0f;
    static constexpr float kNextCurrentDelaySeconds = 3.0f;

    engine::Ref<engine::ui::Text> MainText;
    engine::Ref<engine::ui::Image> BonusLevelImg;
    engine::Ref<engine::ui::Image> BossLevelImg;
    engine::Ref<engine::ui::Image> CurrLevelIndicator;
    engine::Ref<engine::ui::Image> BG;
    engine::Ref<engine::GameObject> CurrentActiveFX;
    /// Shown (and played) when the tile completes after a finish (may be absent).
    engine::Ref<engine::GameObject> LevelCompleteFX;
    engine::Color defTextColor{90.0f / 255.0f, 90.0f / 255.0f, 90.0f / 255.0f, 1.0f};
    engine::Color completeBGColor{0.0f, 157.0f / 255.0f, 45.0f / 255.0f, 1.0f};
    std::int32_t level = 0;
    LevelProgressTileDetails lptd;

    /// Shows `details`.
    void Init(const LevelProgressTileDetails& details);
    /// White text when current or complete, else defTextColor.
    void ProcessText();
    void SetComplete(bool flag);
    void SetCurrent(bool flag);
    void ProcessBoss(bool flag);
    void ProcessBonus(bool flag);
    /// Turns complete now and plays the completion effect.
    void ProcessLevelFinish();

    void OnEnable() override;
    void OnDisable() override;

private:
    void GameManager_onLevelFinished(int finished);

    engine::Connection m_levelFinished;
};
