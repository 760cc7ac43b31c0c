/*
 * Pending objects are appended on registration; unregistering notifies listeners first, so the
 * last one reports 1, not 0.
 */
#include "game/framework/StartUpRegistry.h"

#include <algorithm>

using namespace engine;

void StartUpRegistry::Register(GameObject* go) { Pending().push_back(Ref<GameObject>(go)); }

void StartUpRegistry::UnRegister(GameObject* go)
{
    auto& list = Pending();
    if (onUnRegister.HasListeners())
    {
        onUnRegister.Raise(go, list.size());
    }
    // Searched after Raise, so list changes by listeners cannot invalidate the iterator.
    auto it = std::find_if(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
    if (it != list.end())
    {
        list.erase(it);
    }
}
