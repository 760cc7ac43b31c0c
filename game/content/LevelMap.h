// The level records the environment reads: a level map (the platform templates of one level, in
// placement order), its placements, and the collection of level records with its repeat start.
#pragma once

#include "game/content/PlatformType.h"
#include "game/session/LevelData.h"

#include <cstdint>
#include <string>
#include <vector>

/// One placement of a level map: a pooled platform template by name and its kind.
struct PlatformPrefabData
{
    std::string prefabName;
    PlatformType platformType = PlatformType::Normal;
    bool operator==(const PlatformPrefabData&) const = default;
};

/// The platforms of one level, in placement order (the map's key in the table is the level id).
struct LevelMap
{
    std::int32_t levelid = 0;
    std::vector<PlatformPrefabData> platforms;
};

/// The level records: levels by id, and the first id levels repeat from once all are played.
struct LevelCollection
{
    std::vector<LevelData> LevelsList;
    std::int32_t RepeatLevelsFrom = 1;
};
