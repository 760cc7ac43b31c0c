/*
 * Takes the upgrade's level from the save data and turns it into a cash amount and a label, using
 * UpgradesData for capping and summing.
 */
#include "game/crowd/EarningsData.h"

#include "game/progress/GameDataManager.h"

int EarningsData::Level() const { return LevelFrom(GameDataManager::Instance()->GetGameUpgradesData()->EarningsLevel); }

int EarningsData::GetEraningsForLevel(int level) const { return AccumulatedValue(CappedLevel(level)); }

std::string EarningsData::GetUpgradeTextFor() const
{
    const std::string earnings = std::to_string(GetEraningsForLevel(Level()));
    return IsMaxxed() ? "Earnings Max (" + earnings + ")" : "Earnings (" + earnings + ")";
}
