// One character's unlock record in the save file. Plain record.
#pragma once

#include <cstdint>

/// Whether a character is unlocked and its upgrade level.
struct PlayerCharacterDataInfo
{
    bool isUnlocked = false;
    int32_t upgradeLevel = 0;
};
