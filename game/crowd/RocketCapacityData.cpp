/*
 * Turns the level in force into the rocket's capacity and its button label. The label passes that
 * level through the capacity calculation, which puts MaxLevel in its place once the upgrade is
 * maxed.
 */
#include "game/crowd/RocketCapacityData.h"

#include "game/progress/GameDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

int RocketCapacityData::Level() const
{
    return LevelFrom(GameDataManager::Instance()->GetGameUpgradesData()->RocketCapacityLevel);
}

int RocketCapacityData::GetRocketCapacityForLevel(int level) const
{
    level = CappedLevel(level);
    // The tuning's fractions are dropped before multiplying; the sum is held in the int32 range.
    const auto trunc = [](float v) -> int64_t
    { return std::isfinite(v) ? static_cast<int64_t>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0; };
    int64_t capacity = trunc(BaseValue);
    // With a base of 25 and an increment of 5, level 3 gives 25 + 2 * 5 = 35, while level 1 or
    // lower keeps the plain 25.
    if (level >= 2)
    {
        capacity += int64_t{level - 1} * trunc(IncrementalValue);
    }
    return static_cast<int>(
        std::clamp<int64_t>(capacity, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string RocketCapacityData::GetUpgradeTextFor() const
{
    const int level = Level();
    const std::string capacity = std::to_string(GetRocketCapacityForLevel(level));
    return IsMaxxed() ? "Rocket Max (" + capacity + ")" : "Rocket Lv." + std::to_string(level) + " (" + capacity + ")";
}
