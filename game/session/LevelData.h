// One entry of the level list: the level number it serves while levels are played in order, and
// the prefab path of its level asset ("Levels/Level_3").
#pragma once

#include <cstdint>
#include <string>

struct LevelData
{
    std::int32_t LevelID = 0;
    std::string LevelPrefab;
};
