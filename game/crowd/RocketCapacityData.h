// The RocketCapacityData upgrade: how many arrivals the rocket takes (and pays for) before it launches.
// Its level is the save data's RocketCapacityLevel (or testLevel); the tuning comes from the upgrades file.
#pragma once

#include "game/crowd/UpgradesData.h"

class RocketCapacityData : public UpgradesData
{
public:
    /// testLevel when > 0, else RocketCapacityLevel of the save data.
    int Level() const override;
    /// The label for the current level.
    std::string GetUpgradeTextFor() const override;
    /// The value at `level` (MaxLevel instead while the current level is maxed).
    int GetRocketCapacityForLevel(int level) const;
};
