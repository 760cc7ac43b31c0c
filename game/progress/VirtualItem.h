// One virtual item (currency) with its balance, as the game changes it: giving, taking and setting
// never go below 0, and every change but a silent set is raised on the class-wide event that the
// virtual storage writes the file from. It never touches a file itself.
#pragma once

#include "engine/core/Event.h"
#include "game/progress/records/VirtualItemData.h"

#include <cstdint>
#include <string>

namespace QAVVirtualStorage
{

class VirtualItem;
/// Raised with the item, its new balance and the amount added (negative when taken).
using VirtualItemUpdated = engine::Event<VirtualItem&, int64_t, int64_t>;

/// A virtual item and its balance.
class VirtualItem
{
public:
    /// Whether an item is used up.
    using VirtualItemType = VirtualItemData::VirtualItemType;

    /// Raised after every Give, Take, ResetBalance and notifying SetBalance.
    static inline VirtualItemUpdated onItemBalanceUpdated;

    /// An item with no id and balance 0.
    VirtualItem() = default;
    /// An item with every member given (the balance as given).
    VirtualItem(std::string id, std::string name, std::string descr, VirtualItemType type, int64_t initBalance,
                std::string optionalIconID);
    /// A copy of all six members.
    VirtualItem(const VirtualItem& other) = default;
    VirtualItem& operator=(const VirtualItem& other) = default;

    /// The item id.
    const std::string& ItemID() const { return _itemID; }
    /// The balance, never negative after a change.
    int64_t Balance() const { return _balance; }

    /// Adds `amt` (a negative amount takes); the balance stays at least 0.
    void Give(int64_t amt);
    /// Subtracts `amt`; the balance stays at least 0; the event reports -`amt`.
    void Take(int64_t amt);
    /// Sets the balance to max(`amt`, 0); raises the event (amount 0) only when `notify`.
    void SetBalance(int64_t amt, bool notify);
    /// Sets the balance to 0 and raises the event.
    void ResetBalance();

    /// The stored form of this item.
    VirtualItemData ToData() const;

    std::string Name;
    std::string Description;
    VirtualItemType ItemType = VirtualItemType::Consumable;
    std::string OptionalIconID;

private:
    std::string _itemID;
    int64_t _balance = 0;
};

} // namespace QAVVirtualStorage
