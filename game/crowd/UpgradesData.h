// The tuning of one upgrade: its value curve, its price curve and its interface colour, and the
// rules every upgrade shares (the current level with the test override, the maximum, the price
// of the next level). The concrete upgrades add where their level is saved, their value and label.
// It holds no progress of its own: levels live in the save data's GameUpgradesData.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>

class UpgradesData
{
public:
    virtual ~UpgradesData() = default;

    /// Value at level 1.
    float BaseValue = 0.0f;
    /// Value added per level above 1.
    float IncrementalValue = 0.0f;
    /// Highest level; 0 or less means no maximum.
    int MaxLevel = 0;
    /// Price of the upgrade from level 1 to 2.
    float BaseCost = 0.0f;
    /// Ordinary price multiplier per level.
    float CostIncrementMult = 1.0f;
    /// The upgrade's colour in the interface.
    engine::Color UpgradeColor = engine::Color::White();
    /// Price above which the alternative multiplier applies; 0 or less switches it off.
    float CostLimitForAltFactor = 0.0f;
    /// Alternative multiplier at its first use.
    float AltCostFactor = 1.0f;
    /// Amount the alternative multiplier falls after each use.
    float AltDecrementFactor = 0.0f;
    /// Floor of the alternative multiplier.
    float AltLowLimit = 1.0f;
    /// Tuning override: when greater than 0 it replaces the saved level.
    int testLevel = 0;

    /// The level in force: testLevel when > 0, else the saved level of this upgrade.
    virtual int Level() const = 0;
    /// The label of the upgrade button for the current level.
    virtual std::string GetUpgradeTextFor() const = 0;
    /// The price of going from the current level to the next one (whole cash, at most int32 max).
    virtual int GetNextUpgradeCost() const;
    /// True when MaxLevel > 0 and the current level has reached it.
    virtual bool IsMaxxed() const;

protected:
    /// testLevel when > 0, else `savedLevel`.
    int LevelFrom(int savedLevel) const { return testLevel > 0 ? testLevel : savedLevel; }
    /// MaxLevel when maxed, else `level`.
    int CappedLevel(int level) const { return IsMaxxed() ? MaxLevel : level; }
    /// BaseValue plus IncrementalValue once per level above 1, in single precision, truncated.
    int AccumulatedValue(int level) const;
};
