// A currency label: shows the balance of one currency and, when that balance changes, counts the
// shown number from the old balance to the new one over 0.7 s (real time), ending exactly on it.
// Listens while enabled; it never changes a balance.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"
#include "game/progress/VirtualAssets.h"

#include <cstdint>

namespace engine::ui
{
class Text;
}

class UICurrencyReader : public engine::Component
{
public:
    /// Seconds the count-up takes.
    static constexpr float kCountSeconds = 0.7f;

    /// The label and the currency it shows.
    engine::Ref<engine::ui::Text> Amount;
    QAVVirtualStorage::VirtualAssets::VID CurrencyID = QAVVirtualStorage::VirtualAssets::VID::Cash;
    /// The balance last read (state).
    int64_t currAmount = 0;

    /// Shows `value` rounded down, as plain decimal digits.
    void SetAmount(double value);
    /// Reads its currency's balance and shows it.
    void ReadBalance();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void HandleBalanceUpdated(QAVVirtualStorage::VirtualItem& item, int64_t balance, int64_t added);
    engine::Connection m_balance;
    engine::Connection m_storage;
    engine::Tween m_count;
};
