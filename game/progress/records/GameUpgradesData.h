// Upgrade levels as the save file stores them. Plain record; the upgrade manager changes it.
#pragma once

#include "engine/io/NrbfGraph.h"

#include <cstdint>

/// The zero date-time taken as local time and converted to universal time: tick 0 in zones at or
/// east of UTC (clamped), the zone's offset in ticks west of it; kind Utc.
engine::nrbf::DateTime DefaultOfflineStamp();

/// Levels of the three upgrades and the quit time stamp.
struct GameUpgradesData
{
    int32_t CharactersStartLevel = 1;
    int32_t RocketCapacityLevel = 1;
    int32_t EarningsLevel = 1;
    engine::nrbf::DateTime LastOfflineStamp = DefaultOfflineStamp(); ///< universal time of the last quit
};
