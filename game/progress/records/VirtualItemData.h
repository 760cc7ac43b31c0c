// The stored form of one virtual item (currency) of the currency file "/VSData.QAV", with its six
// members in file order (class "QAVVirtualStorage.VirtualItem" in the file). Plain record: the
// runtime item with its balance rules and events is QAVVirtualStorage::VirtualItem (game/progress).
#pragma once

#include <cstdint>
#include <string>

namespace QAVVirtualStorage
{

/// One virtual item as stored.
struct VirtualItemData
{
    /// Whether an item is used up.
    enum class VirtualItemType : int32_t
    {
        Consumable = 0,
        NonConsumable = 1,
    };

    std::string _itemID;
    int64_t _balance = 0;
    std::string Name;
    std::string Description;
    VirtualItemType ItemType = VirtualItemType::Consumable;
    std::string OptionalIconID;
};

} // namespace QAVVirtualStorage
