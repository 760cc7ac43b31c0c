// What the reward burst screen ("UI_VirtualCurrencyReward") offers the menus that open it: start
// the burst for an amount of a currency ("Cash" unless named) and run a completion. Menus call it through this
// interface so they never need the burst screen's own header.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class IVirtualCurrencyRewardScreen
{
public:
    virtual ~IVirtualCurrencyRewardScreen() = default;
    /// Plays the burst for `amt` of cash; `onComplete` (may be empty) runs when it is done.
    virtual void Initialize(std::int32_t amt, std::function<void()> onComplete) = 0;
    /// The same for `amt` of `currency` ("Cash" or "Gems"): its icon, its balance counting up.
    virtual void InitializeFor(std::string_view currency, std::int32_t amt, std::function<void()> onComplete) = 0;
};
