/*
 * Looks up the item id that stands for a currency and passes the request on to VirtualStorage,
 * where the balances live. Balance reads and withdrawals share that one mapping.
 */
#include "game/progress/CurrencyManager.h"

#include "game/progress/VirtualAssets.h"
#include "game/progress/VirtualStorage.h"

namespace QAVVirtualStorage
{

namespace
{
/// The item id of a currency, or null for a value with none.
const char* ItemIdOf(CurrencyType ctype)
{
    switch (ctype)
    {
    case CurrencyType::Cash: return VirtualAssets::CASH_ITEM_ID;
    case CurrencyType::Gems: return VirtualAssets::GEMS_ITEM_ID;
    case CurrencyType::Coins: return VirtualAssets::COINS_ITEM_ID;
    }
    return nullptr;
}
} // namespace

double CurrencyManager::GetCurrencyBalance(CurrencyType ctype)
{
    const char* id = ItemIdOf(ctype);
    return id ? double(VirtualStorage::GetItemBalance(id)) : 0.0;
}

void CurrencyManager::ConsumeVirtualCurrency(CurrencyType ctype, int64_t amt)
{
    if (const char* id = ItemIdOf(ctype))
    {
        VirtualStorage::TakeItem(id, amt);
    }
}

// A currency without an id has balance 0, so only an amount of 0 or less can be paid with it.
bool CurrencyManager::CanPay(CurrencyType ctype, double amt) { return GetCurrencyBalance(ctype) >= amt; }

} // namespace QAVVirtualStorage
