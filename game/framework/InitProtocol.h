// The two halves of the start-up protocol every manager ends its Init with: invoke the callback
// and unregister from the splash screen. Managers differ only in the order of the two.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/UISplashScreen.h"

#include <functional>

enum class InitOrder
{
    CallbackThenUnregister,
    UnregisterThenCallback
};

/// Reports a manager's start-up as done (an empty callback is skipped).
inline void CompleteInit(engine::GameObject& manager, const std::function<void()>& callBack, InitOrder order)
{
    if (order == InitOrder::UnregisterThenCallback)
    {
        UISplashScreen::UnRegisterSingleton(&manager);
    }
    if (callBack)
    {
        callBack();
    }
    if (order == InitOrder::CallbackThenUnregister)
    {
        UISplashScreen::UnRegisterSingleton(&manager);
    }
}
