// What the reward burst screen ("UI_VirtualCurrencyReward") offers the menus that open it: start
// the burst for an amount and run a completion. Menus call it through this interface so they
// never need the burst screen's own header.
#pragma once

#include <cstdint>
#include <functional>

class IVirtualCurrencyRewardScreen
{
public:
    virtual ~IVirtualCurrencyRewardScreen() = default;
    /// Plays the burst for `amt`; `onComplete` (may be empty) runs when it is done.
    virtual void Initialize(std::int32_t amt, std::function<void()> onComplete) = 0;
};
