// The three upgrades sold between levels.
#pragma once

enum class UpgradeType
{
    CharactersStart = 0,
    RocketCapacity = 1,
    Earnings = 2
};
