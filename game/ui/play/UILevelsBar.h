// The level progress bar: a block of five level tiles (1-5, 6-10, ...) holding the player's level,
// the finished ones green and the current one enlarged, over a fill that reaches the current tile.
// When a level is finished the fill moves on to the next tile (after 1 s, over 2 s). It reads the
// saved level and changes nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"

#include <cstdint>
#include <vector>

namespace engine::ui
{
class Image;
}

class UILevelProgressTile;

class UILevelsBar : public engine::Component
{
public:
    /// Levels per block (fixed, whatever `range` is).
    static constexpr std::int32_t kBlockSize = 5;
    /// The fill's wait and travel after a finish, seconds.
    static constexpr float kFillDelaySeconds = 1.0f;
    static constexpr float kFillSeconds = 2.0f;

    engine::Ref<engine::GameObject> LevelsParent;
    engine::Ref<engine::ui::Image> FillImg;
    /// The tiles, in child order of LevelsParent (gathered when the bar wakes).
    std::vector<engine::Ref<UILevelProgressTile>> tiles;
    std::int32_t startlevel = 1;
    std::int32_t range = 5;

    /// The first level of the block holding `level`.
    static std::int32_t BlockStart(std::int32_t level);

    /// Shows the block of the saved level (also run each time the bar is enabled).
    void Init();
    /// Fills the tiles for `currLevel` and sets the fill to it.
    void ProcessInfo(std::int32_t currLevel);
    /// Moves the fill on past the finished `level`.
    void ProcessLevelFinish(std::int32_t level);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float FillFor(float steps) const;

    engine::Connection m_levelFinished;
};
