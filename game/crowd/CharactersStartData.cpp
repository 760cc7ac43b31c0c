/*
 * Takes the upgrade's level from the save data and turns it into a head count and a label, leaving
 * capping and summing to UpgradesData.
 */
#include "game/crowd/CharactersStartData.h"

#include "game/progress/GameDataManager.h"

int CharactersStartData::Level() const
{
    return LevelFrom(GameDataManager::Instance()->GetGameUpgradesData()->CharactersStartLevel);
}

int CharactersStartData::GetCharactersStartForLevel(int level) const { return AccumulatedValue(CappedLevel(level)); }

std::string CharactersStartData::GetUpgradeTextFor() const
{
    const std::string count = std::to_string(GetCharactersStartForLevel(Level()));
    return IsMaxxed() ? "Count Max: " + count : "Start Count: " + count;
}
