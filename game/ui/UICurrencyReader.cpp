/*
 * Keeps a label in step with one currency's stored balance. OnEnable subscribes to balance and
 * storage events and reads the balance; a change of this currency then starts a tween that counts
 * the label, while currAmount already holds the final value. ReadBalance kills that tween before
 * writing, since its next step would overwrite the label.
 */
#include "game/ui/UICurrencyReader.h"

#include "engine/ui/Text.h"
#include "game/progress/VirtualItem.h"
#include "game/progress/VirtualStorage.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace QAVVirtualStorage;

void UICurrencyReader::OnEnable()
{
    Ref<UICurrencyReader> self(this);
    m_balance = Connection(VirtualItem::onItemBalanceUpdated,
                           [self](VirtualItem& item, int64_t balance, int64_t added)
                           {
                               if (self)
                               {
                                   self->HandleBalanceUpdated(item, balance, added);
                               }
                           });
    // Covers a label enabled before the storage was ready.
    m_storage = Connection(VirtualStorage::onVirtualStorageInit,
                           [self]
                           {
                               if (self)
                               {
                                   self->ReadBalance();
                               }
                           });
    ReadBalance();
}

void UICurrencyReader::Start()
{
    if (!m_count.IsActive()) // a count-up already in flight shows the current balance at its end
    {
        ReadBalance();
    }
}

// Killing the count can leave the label between two amounts; the read in OnEnable puts that right.
void UICurrencyReader::OnDisable()
{
    m_balance.Reset();
    m_storage.Reset();
    m_count.Kill();
}

void UICurrencyReader::ReadBalance()
{
    m_count.Kill();
    currAmount = VirtualStorage::GetItemBalance(VirtualAssets::GetVIDString(CurrencyID));
    SetAmount(static_cast<double>(currAmount));
}

void UICurrencyReader::HandleBalanceUpdated(VirtualItem& item, int64_t balance, int64_t added)
{
    if (item.ItemID() != VirtualAssets::GetVIDString(CurrencyID))
    {
        ReadBalance();
        return;
    }
    currAmount = balance;
    m_count.Kill();
    // Counted in double between the two integers, so large balances do not drift; the end is set
    // from the integer itself.
    const double from = static_cast<double>(balance - added), to = static_cast<double>(balance);
    Ref<UICurrencyReader> self(this);
    // With balance 150 and added 50, the count runs from 100 to 150 and passes 125 at t = 0.5. The
    // start is written now so the label does not wait for the first tween step.
    SetAmount(from);
    m_count = TweenService::Value(0.0f, 1.0f, kCountSeconds,
                                  [self, from, to](float t)
                                  {
                                      if (self)
                                      {
                                          self->SetAmount(t >= 1.0f ? to : from + (to - from) * t);
                                      }
                                  })
                  .SetEase(Ease::OutSine)
                  .SetRealTime()
                  .SetTarget(this);
}

void UICurrencyReader::SetAmount(double value)
{
    // Flooring keeps fractions out of the count: 116.65 shows as 116.
    if (Amount)
    {
        Amount->text = std::to_string(static_cast<long long>(std::floor(value)));
    }
}
