// The kinds of collectible a pickup can be. Plain enumeration; the pickup raises it with
// `onPickup`, and the scoring system and the game manager pay by it.
#pragma once

/// What a pickup is.
enum class PickupType
{
    Gem = 0,
    Cash = 1,
    Alphabet = 2,
    Boost = 3
};
