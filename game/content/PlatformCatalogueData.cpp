/*
 * Draws by walking a list and subtracting each passed chance from one random number; the total is
 * summed separately and the draws don't read it.
 */
#include "game/content/PlatformCatalogueData.h"

#include "engine/core/Random.h"

std::string PlatformData::GetRandomPrefabName() const
{
    int r = engine::Random::Range(0, 101);
    for (const ChancedPrefab& p : prefabs)
    {
        // With chances 30 and 70, r = 30 takes the first entry; r = 31 leaves 1 for the second.
        if (p.chance >= r)
        {
            return p.prefab.name;
        }
        r -= p.chance;
    }
    return "";
}

const PlatformData* PlatformGroupData::GetRandomPlatformData() const
{
    int r = engine::Random::Range(0, 101);
    for (const ChancedPlatformData& p : platforms)
    {
        if (p.chance >= r)
        {
            // Points into `platforms`, so it dangles once that vector reallocates.
            return &p.platformData;
        }
        r -= p.chance;
    }
    return nullptr;
}

void PlatformGroupData::RecomputeTotalChance()
{
    totalChance = 0;
    for (const ChancedPlatformData& p : platforms)
    {
        if (!p.platformData.prefabs.empty())
        {
            totalChance += p.chance;
        }
    }
}
