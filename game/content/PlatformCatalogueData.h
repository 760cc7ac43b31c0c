// The platform catalogue's records: pooled templates with chances, platform kinds with their
// limits (first appearance, spacing, count), groups of them by level range, and obstacle lists.
// Plain data set up in code; the two record draws pick in list order by whole-percent chances.
#pragma once

#include "game/content/PlatformType.h"

#include <cstdint>
#include <string>
#include <vector>

/// A pooled template by pool tag and item name.
struct PoolTemplate
{
    std::string tag = "EnvBlock";
    std::string name;
    bool operator==(const PoolTemplate&) const = default;
};

struct ChancedPrefab
{
    PoolTemplate prefab;
    std::int32_t chance = 0; ///< percent
};

/// A kind of platform and the limits of its picks.
struct PlatformData
{
    PlatformType type = PlatformType::Normal;
    std::vector<ChancedPrefab> prefabs;
    std::int32_t maxCount = 0;              ///< 0 = unlimited
    bool bonusLevel = false;                ///< carried, not read
    bool normalLevel = true;                ///< carried, not read
    std::int32_t canShowAfterPlatforms = 0; ///< 0 = from the first platform
    std::int32_t minInterval = 0;           ///< 0 = no spacing

    /// A template name drawn by chance (r in 0..100, first entry whose chance reaches r, else r
    /// less that chance); "" when none is chosen.
    std::string GetRandomPrefabName() const;
};

struct ChancedPlatformData
{
    PlatformData platformData;
    std::int32_t chance = 0; ///< percent; a group's chances add up to 100
};

/// The platforms of a range of levels.
struct PlatformGroupData
{
    std::int32_t totalChance = 0;
    std::int32_t startLevel = 1;
    std::int32_t endLevel = -1; ///< -1 = no end
    std::vector<ChancedPlatformData> platforms;

    /// A platform drawn by chance (as GetRandomPrefabName); null when none is chosen.
    const PlatformData* GetRandomPlatformData() const;
    /// Sum of the chances of the entries that have templates.
    void RecomputeTotalChance();
};

struct PlatformCollectionData
{
    std::string name;
    std::vector<PlatformGroupData> platformGroups;
};

struct ObstacleData
{
    PoolTemplate prefab;
};

struct ObstacleCollectionData
{
    std::string name;
    std::vector<ObstacleData> obstaclesList;
};
