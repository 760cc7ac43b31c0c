/*
 * Assembles the catalogue from small builders: Platform makes an entry with a single prefab,
 * Curves one with two equally likely prefabs, and Gates adds limits to a Platform entry.
 * Collection weights these entries into two level groups.
 */
#include "game/content/DefaultPlatformCatalogue.h"

namespace
{
PlatformData Platform(const char* name, PlatformType type = PlatformType::Normal)
{
    PlatformData d;
    d.type = type;
    d.prefabs = {{{"EnvBlock", name}, 100}};
    return d;
}

PlatformData Curves()
{
    PlatformData d;
    d.prefabs = {{{"EnvBlock", "PlatformCurveLeft"}, 50}, {{"EnvBlock", "PlatformCurveRight"}, 50}};
    return d;
}

/// The gate platform counts as the obstacle kind, so its limits are its own.
PlatformData Gates(int maxCount, int after, int interval)
{
    PlatformData d = Platform("PlatformGates", PlatformType::Obstacle);
    d.maxCount = maxCount;
    d.canShowAfterPlatforms = after;
    d.minInterval = interval;
    return d;
}
} // namespace

PlatformData DefaultPlatformCatalogue::Fallback() { return Platform("PlatformStraight"); }

PlatformCollectionData DefaultPlatformCatalogue::Collection()
{
    PlatformCollectionData c;
    c.name = "DefaultPlatforms";
    PlatformGroupData early;
    early.startLevel = 1;
    early.endLevel = 3;
    // The chances add up to 100 in this group, as they do in the later one (30 + 30 + 20 + 20).
    early.platforms = {{Platform("PlatformStraight"), 50}, {Curves(), 35}, {Gates(2, 2, 3), 15}};
    PlatformGroupData later;
    later.startLevel = 4;
    later.endLevel = -1;
    later.platforms = {
        {Platform("PlatformStraight"), 30}, {Curves(), 30}, {Gates(3, 3, 2), 20}, {Platform("PlatformPickups"), 20}};
    // push_back copies the group, so its total has to be worked out before the copy is made.
    for (PlatformGroupData* g : {&early, &later})
    {
        g->RecomputeTotalChance();
        c.platformGroups.push_back(*g);
    }
    return c;
}
