// The kinds of collectible a pickup can be, and the two amounts a pickup generator lays out. Plain
// enumerations; the pickup raises its kind with `onPickup`, and the scoring system and the game
// manager pay by it.
#pragma once

/// What a pickup is.
enum class PickupType
{
    Gem = 0,
    Cash = 1,
    Alphabet = 2,
    Boost = 3
};

/// How much each pickup of a generator is worth: Small 1, Big 5.
enum class PickupAmount
{
    Small = 0,
    Big = 1
};
