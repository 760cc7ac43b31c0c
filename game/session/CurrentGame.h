// The few static values that describe the level being played: its number (copied from the saved
// level when the main scene loads), the block count the environment generator uses, the bonus
// and boss flags and the number of the platform the player's follower last joined.
#pragma once

#include <cstdint>

class CurrentGame
{
public:
    /// The level being played (1-based).
    static inline std::int32_t level = 1;
    /// Blocks of the level; 10 after every load of the main scene.
    static inline std::int32_t totalBlks = 10;
    /// Always false in this game; the reward and level-name rules keep their bonus branch.
    static inline bool isBonusLevel = false;
    /// Always false; no behaviour.
    static inline bool isBossLevel = false;
    /// Number of the platform whose spline the player's follower joined last.
    static inline std::int32_t currPlatformNumber = 0;

    /// Clears the bonus and boss flags.
    static void ResetGame()
    {
        isBonusLevel = false;
        isBossLevel = false;
    }
};
