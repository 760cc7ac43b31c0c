// The game's currency definitions: one shared item object per currency (fresh for each engine
// run), the item ids, and the list the storage registers (cash only). Gems, coins and XP are
// defined but not registered, so the storage treats their ids as unknown. Never writes files.
#pragma once

#include "game/progress/IVirtualAssets.h"

#include <cstdint>
#include <string>

namespace QAVVirtualStorage
{

/// The currency items and their ids.
class VirtualAssets : public IVirtualAssets
{
public:
    /// Currencies by kind, as user-interface settings name them.
    enum class VID : int32_t
    {
        Gems = 0,
        Cash = 1,
        XP = 2,
        Coins = 3,
    };

    static constexpr const char* GEMS_ITEM_ID = "Gems";
    static constexpr const char* CASH_ITEM_ID = "Cash";
    static constexpr const char* XP_ITEM_ID = "XP";
    static constexpr const char* COINS_ITEM_ID = "Coins";

    /// The shared XP item (initial balance 0).
    static std::shared_ptr<VirtualItem> XP();
    /// The shared coins item (initial balance 50).
    static std::shared_ptr<VirtualItem> COINS();
    /// The shared gems item (initial balance 10).
    static std::shared_ptr<VirtualItem> GEMS();
    /// The shared cash item (initial balance 100): the one the storage registers.
    static std::shared_ptr<VirtualItem> CASH();

    /// The item id of `id`: "Cash", "XP", "Coins", and "Gems" for Gems and any other value.
    static std::string GetVIDString(VID id);

    /// A one-element list holding CASH().
    std::vector<std::shared_ptr<VirtualItem>> GetVirtualItems() override;
};

} // namespace QAVVirtualStorage
