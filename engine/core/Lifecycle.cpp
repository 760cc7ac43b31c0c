/*
 * Takes components from attachment through waking, Start and per-frame updates to sleep and
 * removal. Each component is entered in an update and a late-update list, each with a parallel
 * vector of ready flags, and keeps its own index into both so that changing a flag needs no
 * search. Wake queues a component for Start, and RunStarts marks it started, which raises its
 * flags and lets the update walks call it. Entries removed in between become null, and the next
 * walk closes the gaps once its loop is over.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Service.h"

#include <algorithm>
#include <cassert>

namespace engine
{
namespace
{
// A depth rather than a flag, so builds can nest: after two begins and one end it is 1, and
// construction is still on.
int g_construction = 0;

/// True if `c` sits at `index` of `list` (an index a component keeps may be stale or -1).
bool IsAt(const std::vector<Component*>& list, int index, const Component& c)
{
    return index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(index)] == &c;
}
} // namespace

Lifecycle::Lifecycle() = default;

Lifecycle::~Lifecycle() = default;

Lifecycle& Lifecycle::Current()
{
    return ServiceSlot<Lifecycle>::Current("no engine is running", [] { return new Lifecycle(); });
}

void Lifecycle::BeginConstruction() { ++g_construction; }
void Lifecycle::EndConstruction() { --g_construction; }
bool Lifecycle::InConstruction() { return g_construction > 0; }

void Lifecycle::OnAttached(Component& c)
{
    // The size before the push is the index of the entry about to be added. Both flags begin at 0
    // because Start has not run.
    c.m_updateIndex = static_cast<int>(m_updates.size());
    m_updates.push_back(&c);
    m_updateReady.push_back(0);
    c.m_lateUpdateIndex = static_cast<int>(m_lateUpdates.size());
    m_lateUpdates.push_back(&c);
    m_lateUpdateReady.push_back(0);
    if (!InConstruction() && c.GetGameObject().ActiveInHierarchy())
    {
        Wake(c);
    }
}

void Lifecycle::Wake(Component& c)
{
    if (!c.m_awoken)
    {
        // Set before the call, so an Awake that leads back into Wake does not run a second time.
        c.m_awoken = true;
        c.Awake();
    }
    // Tested after Awake, which may have disabled or destroyed the component, or already enabled
    // it through a nested Wake.
    if (c.m_enabled && !c.m_enabledCalled && !c.m_destroyed && c.GetGameObject().ActiveInHierarchy())
    {
        c.m_enabledCalled = true;
        // On a first wake this leaves the flags at 0, as m_started is still false. After a later
        // sleep it sets them to 1 at once, and updates resume without another Start.
        SetReady(c);
        if (!c.m_started && !c.m_startQueued)
        {
            c.m_startQueued = true;
            m_startQueue.push_back(&c);
        }
        c.OnEnable();
    }
}

void Lifecycle::Sleep(Component& c)
{
    // Pairs each OnDisable with an earlier OnEnable. A queued Start stays queued here; RunStarts
    // discards it if the component is still asleep by then.
    if (c.m_enabledCalled)
    {
        c.m_enabledCalled = false;
        SetReady(c);
        c.OnDisable();
    }
}

void Lifecycle::SetReady(Component& c)
{
    const std::uint8_t ready = c.m_started && c.m_enabledCalled ? 1 : 0;
    // An index of -1, left by Forget or by a walk that dropped the entry, fails this test, so no
    // flag belonging to another component is overwritten.
    if (IsAt(m_updates, c.m_updateIndex, c))
    {
        m_updateReady[std::size_t(c.m_updateIndex)] = ready;
    }
    if (IsAt(m_lateUpdates, c.m_lateUpdateIndex, c))
    {
        m_lateUpdateReady[std::size_t(c.m_lateUpdateIndex)] = ready;
    }
}

void Lifecycle::RefreshActivity(GameObject& object)
{
    const GameObject* parent = object.m_parent;
    // Reads the parent's stored result instead of climbing the tree, so a parent must be refreshed
    // before its children. The recursion below keeps that order.
    const bool active = object.m_activeSelf && (parent == nullptr || parent->m_activeInHierarchy);
    if (active == object.m_activeInHierarchy)
    {
        return; // nothing below can change either
    }
    // Stored before any handler runs, so a nested call compares against the new state and the loop
    // below can notice a flip.
    object.m_activeInHierarchy = active;
    // Index loops: handlers may add components or children while we walk.
    for (std::size_t i = 0; i < object.m_components.size(); ++i)
    {
        Component& c = *object.m_components[i];
        if (c.m_destroyed)
        {
            continue;
        }
        if (active)
        {
            Wake(c);
        }
        else
        {
            Sleep(c);
            // Read after Sleep, so changes made by OnDisable are seen. OnEnabledChanged has no
            // such step: disabling a component alone does not stop its routines here.
            if (c.m_routineCount > 0)
            {
                RoutineScheduler::Current().StopAllOwnedBy(&c);
            }
        }
        if (object.m_activeInHierarchy != active)
        {
            return; // a handler flipped the object again; that call has done the rest
        }
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i)
    {
        RefreshActivity(*object.m_children[i]);
    }
}

void Lifecycle::OnEnabledChanged(Component& c)
{
    // Nothing is lost by returning: Wake reads m_enabled itself when the object becomes active.
    if (!c.GetGameObject().ActiveInHierarchy() || InConstruction())
    {
        return;
    }
    if (c.m_enabled)
    {
        Wake(c);
    }
    else
    {
        Sleep(c);
    }
}

void Lifecycle::Forget(Component& c)
{
    if (IsAt(m_updates, c.m_updateIndex, c))
    {
        // Nulled rather than erased, since a walk may be in progress and erasing would shift the
        // entries and indices after this one.
        m_updates[std::size_t(c.m_updateIndex)] = nullptr;
        m_updatesDirty = true;
    }
    if (IsAt(m_lateUpdates, c.m_lateUpdateIndex, c))
    {
        m_lateUpdates[std::size_t(c.m_lateUpdateIndex)] = nullptr;
        m_lateUpdatesDirty = true;
    }
    c.m_updateIndex = c.m_lateUpdateIndex = -1;
    if (c.m_startQueued)
    {
        // Both vectors are searched because a Start handler can cause a deletion while RunStarts
        // is still going through the scratch list.
        std::replace(m_startQueue.begin(), m_startQueue.end(), &c, static_cast<Component*>(nullptr));
        std::replace(m_startScratch.begin(), m_startScratch.end(), &c, static_cast<Component*>(nullptr));
        c.m_startQueued = false;
    }
}

void Lifecycle::RunStarts()
{
    m_startScratch.clear();
    // Components woken by a Start handler land in the emptied queue and wait for the next call, so
    // this loop's list does not grow.
    m_startScratch.swap(m_startQueue);
    for (std::size_t i = 0; i < m_startScratch.size(); ++i)
    {
        Component* c = m_startScratch[i];
        if (c == nullptr)
        {
            continue;
        }
        if (!c->IsActiveAndEnabled())
        {
            if (c->m_enabledCalled)
            {
                m_startQueue.push_back(c); // disabled without OnDisable: Start waits here
            }
            else
            {
                // Put to sleep (a pooled object made and put away, say): it is queued again when it
                // wakes, so thousands of sleeping components cost nothing per frame.
                c->m_startQueued = false;
            }
            continue;
        }
        // All state is settled before Start runs: if Start disables and re-enables the component,
        // Wake finds it started and does not queue it again.
        c->m_startQueued = false;
        c->m_started = true;
        SetReady(*c);
        c->Start();
    }
    m_startScratch.clear();
}

void Lifecycle::Compact(std::vector<Component*>& list, std::vector<std::uint8_t>& ready, bool late)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (Component* c = list[i])
        {
            (late ? c->m_lateUpdateIndex : c->m_updateIndex) = static_cast<int>(out);
            // Order is kept, and out never passes i, so copying in place is sound. [A, null, B]
            // becomes [A, B], with B's index going from 2 to 1 and its flag moving along.
            ready[out] = ready[i];
            list[out++] = c;
        }
    }
    list.resize(out);
    ready.resize(out);
}

void Lifecycle::RunUpdates()
{
    // Fixed before the loop, so components attached by an Update wait for the next call.
    const std::size_t count = m_updates.size();
    constexpr std::size_t kAhead = 4; // components whose memory is asked for before their turn
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i + kAhead < count && m_updateReady[i + kAhead])
        {
            __builtin_prefetch(m_updates[i + kAhead]); // a hint only: null is harmless
        }
        if (!m_updateReady[i])
        {
            continue;
        }
        Component* c = m_updates[i];
        // Forget nulls the pointer but leaves the flag set, so a raised flag can stand beside a
        // null entry.
        if (c == nullptr || !c->m_started || !c->m_enabledCalled)
        {
            continue;
        }
        c->Update();
        if (!c->m_wantsUpdate && m_updates[i] == c)
        {
            m_updates[i] = nullptr; // it does not override Update: never call it again
            c->m_updateIndex = -1;
            m_updatesDirty = true;
        }
    }
    if (m_updatesDirty)
    {
        Compact(m_updates, m_updateReady, false);
        m_updatesDirty = false;
    }
}

void Lifecycle::RunLateUpdates()
{
    const std::size_t count = m_lateUpdates.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!m_lateUpdateReady[i])
        {
            continue;
        }
        Component* c = m_lateUpdates[i];
        if (c == nullptr || !c->m_started || !c->m_enabledCalled)
        {
            continue;
        }
        c->LateUpdate();
        if (!c->m_wantsLateUpdate && m_lateUpdates[i] == c)
        {
            // As in RunUpdates, the entry is dropped for good: with index -1, SetReady skips this
            // list from now on.
            m_lateUpdates[i] = nullptr;
            c->m_lateUpdateIndex = -1;
            m_lateUpdatesDirty = true;
        }
    }
    if (m_lateUpdatesDirty)
    {
        Compact(m_lateUpdates, m_lateUpdateReady, true);
        m_lateUpdatesDirty = false;
    }
}

namespace
{
// Walks the scene tree instead of the update lists, because those drop components that do not
// update, and such components must still get the broadcasts.
template <class F> void ForEachActive(F&& f)
{
    SceneManager::ForEachLoadedRoot(
        [&](const GameObject& root)
        {
            root.VisitDepthFirst(false,
                                 [&](const GameObject& go)
                                 {
                                     for (const auto& c : go.GetAllComponents())
                                     {
                                         if (c->IsActiveAndEnabled())
                                         {
                                             f(*c);
                                         }
                                     }
                                     return true;
                                 });
        });
}
} // namespace

void Lifecycle::BroadcastApplicationPause(bool paused)
{
    ForEachActive([&](Component& c) { c.OnApplicationPause(paused); });
}
void Lifecycle::BroadcastApplicationFocus(bool focused)
{
    ForEachActive([&](Component& c) { c.OnApplicationFocus(focused); });
}
void Lifecycle::BroadcastApplicationQuit()
{
    ForEachActive([&](Component& c) { c.OnApplicationQuit(); });
}

} // namespace engine
