/*
 * Changes balances with arithmetic that stops at the limits instead of wrapping, and raises the
 * class-wide event after the new balance is stored.
 */
#include "game/progress/VirtualItem.h"

#include <limits>

namespace QAVVirtualStorage
{

namespace
{
/// a + b without wrapping, then at least 0.
int64_t AddNonNegative(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
    {
        // An addition overflows only when both operands have the same sign, so the sign of `b`
        // tells which end was passed.
        sum = b > 0 ? std::numeric_limits<int64_t>::max() : 0;
    }
    return sum < 0 ? 0 : sum;
}

// The smallest int64_t has no positive counterpart, so it becomes the largest value instead of
// overflowing.
int64_t Negate(int64_t v)
{
    return v == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -v;
}
} // namespace

VirtualItem::VirtualItem(std::string id, std::string name, std::string descr, VirtualItemType type, int64_t initBalance,
                         std::string optionalIconID)
    : Name(std::move(name)), Description(std::move(descr)), ItemType(type), OptionalIconID(std::move(optionalIconID)),
      _itemID(std::move(id)), _balance(initBalance)
{
}

void VirtualItem::Give(int64_t amt)
{
    _balance = AddNonNegative(_balance, amt);
    onItemBalanceUpdated.Raise(*this, _balance, amt);
}

void VirtualItem::Take(int64_t amt)
{
    _balance = AddNonNegative(_balance, Negate(amt));
    // Reports the requested amount, not the applied one: taking 30 from 20 leaves 0 and reports
    // -30.
    onItemBalanceUpdated.Raise(*this, _balance, Negate(amt));
}

void VirtualItem::SetBalance(int64_t amt, bool notify)
{
    _balance = amt < 0 ? 0 : amt;
    if (notify)
    {
        onItemBalanceUpdated.Raise(*this, _balance, 0);
    }
}

void VirtualItem::ResetBalance()
{
    _balance = 0;
    onItemBalanceUpdated.Raise(*this, 0, 0);
}

VirtualItemData VirtualItem::ToData() const
{
    return VirtualItemData{_itemID, _balance, Name, Description, ItemType, OptionalIconID};
}

} // namespace QAVVirtualStorage
