// One entry of the level list: the level number it serves in the designed phase and its level
// asset, named by the prefab resource path the pool takes it by. Plain data, set up at start-up.
#pragma once

#include <cstdint>
#include <string>

struct LevelData
{
    int32_t LevelID = 0;     ///< the level number it serves in the designed phase
    std::string LevelPrefab; ///< resource path of the level asset, e.g. "Levels/Level_3"
};
