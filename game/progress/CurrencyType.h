// The game's currencies as callers name them; CurrencyManager maps them to virtual item ids.
// Plain enumeration: no balances live here.
#pragma once

#include <cstdint>

/// A currency by kind.
enum class CurrencyType : int32_t
{
    Cash = 0,
    Gems = 1,
    Coins = 2,
};
