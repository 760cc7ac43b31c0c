// Level progress as the save file stores it. Plain record; the game manager changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// The level reached, the failure count and the shuffled repeat order.
struct PlayerData
{
    int32_t Level = 1;                                     ///< the level the player is on, 1-based
    int32_t CurrLevelFails = 0;                            ///< raised on every lost level; never reset
    std::optional<std::vector<int32_t>> availableLevelIDS; ///< repeat order; absent until filled
};
