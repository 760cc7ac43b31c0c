// The two halves of the start-up protocol every manager ends its Init with: invoke the callback
// and unregister from the start-up registry. Managers differ only in the order of the two.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/StartUpRegistry.h"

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
        StartUpRegistry::UnRegister(&manager);
    }
    if (callBack)
    {
        callBack();
    }
    if (order == InitOrder::CallbackThenUnregister)
    {
        StartUpRegistry::UnRegister(&manager);
    }
}
