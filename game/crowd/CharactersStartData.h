// The CharactersStartData upgrade: the number of characters standing on the start platform when a level begins.
// Its level is the save data's CharactersStartLevel (or testLevel); the tuning comes from the upgrades file.
#pragma once

#include "game/crowd/UpgradesData.h"

class CharactersStartData : public UpgradesData
{
public:
    /// testLevel when > 0, else CharactersStartLevel of the save data.
    int Level() const override;
    /// The label for the current level.
    std::string GetUpgradeTextFor() const override;
    /// The value at `level` (MaxLevel instead while the current level is maxed).
    int GetCharactersStartForLevel(int level) const;
};
