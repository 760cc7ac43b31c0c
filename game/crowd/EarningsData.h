// The EarningsData upgrade: the cash each arriving character adds to the session score.
// Its level is the save data's EarningsLevel (or testLevel); the tuning comes from the upgrades file.
#pragma once

#include "game/crowd/UpgradesData.h"

class EarningsData : public UpgradesData
{
public:
    /// testLevel when > 0, else EarningsLevel of the save data.
    int Level() const override;
    /// The label for the current level.
    std::string GetUpgradeTextFor() const override;
    /// The value at `level` (MaxLevel instead while the current level is maxed).
    int GetEraningsForLevel(int level) const;
};
