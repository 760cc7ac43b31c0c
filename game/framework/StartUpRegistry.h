// The start-up registry: the pending list of managers that have woken up and not yet reported their
// start-up done. Managers register when they wake up and unregister when their Init completes; a
// listener (the splash screen's progress bar) hears of every unregistration. It shows nothing itself.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStatic.h"

#include <cstddef>
#include <vector>

class StartUpRegistry
{
public:
    /// Raised by every UnRegister before the removal: the object, and the number pending then.
    static inline engine::Event<engine::GameObject*, std::size_t> onUnRegister;

    /// Registered managers that have not reported completion, in registration order.
    static std::vector<engine::Ref<engine::GameObject>>& Pending() { return *s_pending; }
    /// Appends `go` to the pending list (duplicates are not checked).
    static void Register(engine::GameObject* go);
    /// Raises onUnRegister, then removes `go` from the pending list if it is there.
    static void UnRegister(engine::GameObject* go);

private:
    static inline engine::RunStatic<std::vector<engine::Ref<engine::GameObject>>> s_pending;
};
