/*
 * Builds the four currency items together at first use and hands out shared pointers to them, so a
 * balance changed through one holder is seen by the others in the same engine run.
 */
#include "game/progress/VirtualAssets.h"

#include "engine/core/RunStatic.h"

namespace QAVVirtualStorage
{

namespace
{
struct Items
{
    std::shared_ptr<VirtualItem> xp, coins, gems, cash;
};

engine::RunStatic<Items> s_items;

/// The shared items, created at the first use in each engine run.
Items& Shared()
{
    Items& items = *s_items;
    // `cash` is assigned last, so a non-null `cash` means the other three are set as well. An item
    // added here has to be created before it.
    if (!items.cash)
    {
        using T = VirtualItem::VirtualItemType;
        items.xp = std::make_shared<VirtualItem>(VirtualAssets::XP_ITEM_ID, "XP", "XP", T::Consumable, 0, "");
        items.coins =
            std::make_shared<VirtualItem>(VirtualAssets::COINS_ITEM_ID, "Coins", "Coins", T::Consumable, 50, "");
        items.gems = std::make_shared<VirtualItem>(VirtualAssets::GEMS_ITEM_ID, "Gems", "Gems", T::Consumable, 10, "");
        items.cash = std::make_shared<VirtualItem>(VirtualAssets::CASH_ITEM_ID, "Cash", "Cash", T::Consumable, 100, "");
    }
    return items;
}
} // namespace

std::shared_ptr<VirtualItem> VirtualAssets::XP() { return Shared().xp; }
std::shared_ptr<VirtualItem> VirtualAssets::COINS() { return Shared().coins; }
std::shared_ptr<VirtualItem> VirtualAssets::GEMS() { return Shared().gems; }
std::shared_ptr<VirtualItem> VirtualAssets::CASH() { return Shared().cash; }

std::string VirtualAssets::GetVIDString(VID id)
{
    switch (id)
    {
    case VID::Cash: return CASH_ITEM_ID;
    case VID::XP: return XP_ITEM_ID;
    case VID::Coins: return COINS_ITEM_ID;
    // A kind added to VID needs its own case above, or it silently gets the gems id.
    default: return GEMS_ITEM_ID;
    }
}

std::vector<std::shared_ptr<VirtualItem>> VirtualAssets::GetVirtualItems() { return {CASH()}; }

} // namespace QAVVirtualStorage
