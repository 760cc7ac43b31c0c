// Class-level helper that maps the game's CurrencyType to virtual item ids and reads, spends and
// checks balances through the virtual storage. Holds no state of its own.
#pragma once

#include "game/progress/CurrencyType.h"

#include <cstdint>

namespace QAVVirtualStorage
{

/// Balances by currency kind.
class CurrencyManager
{
public:
    /// The balance of "Cash", "Gems" or "Coins"; 0 for any other value.
    static double GetCurrencyBalance(CurrencyType ctype);
    /// Takes `amt` of the matching item; nothing for any other value.
    static void ConsumeVirtualCurrency(CurrencyType ctype, int64_t amt);
    /// True when the balance is at least `amt`.
    static bool CanPay(CurrencyType ctype, double amt);
};

} // namespace QAVVirtualStorage
