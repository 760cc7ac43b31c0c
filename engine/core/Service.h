// Where the running instance of each engine service type is found: one slot per type, claimed by
// the service while it lives. Services are installed into the Engine (Engine::Install), which
// owns them and destroys them in reverse order of installation; a service made on the stack (a
// test) claims the same slot for its own lifetime. Accessors go through Current(), checked.
#pragma once

#include "engine/core/Check.h"

namespace engine
{

template <class T> class ServiceSlot
{
public:
    /// The running instance, or null when none is.
    static T* Find() { return s_current; }
    /// Makes `service` the running instance. A second one while another runs is a programmer
    /// error: the first one stays and false is returned.
    static bool Claim(T* service)
    {
        if (!ENGINE_CHECK(s_current == nullptr || s_current == service, "only one instance of a service at a time"))
        {
            return false;
        }
        s_current = service;
        return true;
    }
    /// Ends `service`'s claim (nothing when another instance holds the slot).
    static void Release(const T* service)
    {
        if (s_current == service)
        {
            s_current = nullptr;
        }
    }
    /// The running instance. With none running this is a programmer error (`missing` says
    /// which): a debug build stops, a release build logs once and returns an inert instance made
    /// by `makeInert` (a `T*` made with new, kept for the life of the process, never stepped).
    template <class MakeInert> static T& Current(const char* missing, MakeInert makeInert)
    {
        if (ENGINE_CHECK(s_current != nullptr, missing))
        {
            return *s_current;
        }
        static T* const inert = Detach(makeInert());
        return *inert;
    }

private:
    static T* Detach(T* made)
    {
        Release(made);
        return made;
    }
    static inline T* s_current = nullptr;
};

} // namespace engine
