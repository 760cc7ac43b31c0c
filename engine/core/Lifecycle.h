// The engine's bookkeeping of component lifecycles: the Start queue, the Update and LateUpdate
// lists, waking objects up when they become active and putting them to sleep when they stop
// being so. Internal to the core; game code never calls it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

class Component;
class GameObject;

class Lifecycle
{
public:
    Lifecycle();
    ~Lifecycle();
    static Lifecycle& Current();

    /// While a scene or prefab is being built, new objects wait to wake up until ActivateTree.
    static void BeginConstruction();
    static void EndConstruction();
    static bool InConstruction();

    /// A component was attached: wake it if its object is active (and not under construction).
    void OnAttached(Component& c);
    /// Recomputes activity below `root` (after building or a SetActive) and runs Awake/OnEnable or OnDisable.
    void RefreshActivity(GameObject& root);
    /// The component's enabled flag changed.
    void OnEnabledChanged(Component& c);
    /// Forgets a component that is being deleted.
    void Forget(Component& c);

    /// Runs Start for every queued component that is active and enabled.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    /// Sends application pause/focus/quit to every active component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    std::size_t UpdateListSize() const { return m_updates.size(); }

private:
    void Wake(Component& c);
    void Sleep(Component& c);
    void Compact(std::vector<Component*>& list, std::vector<std::uint8_t>& ready, bool late);
    /// Keeps the component's flags in the update lists in step with whether it may update now.
    void SetReady(Component& c);

    std::vector<Component*> m_updates, m_lateUpdates, m_startQueue, m_startScratch;
    /// Beside each update list, one flag per entry: set while its component has started and is
    /// enabled, so the frame's walk passes over sleeping components (pooled objects put away)
    /// without touching them. A set flag is only a hint; the walk checks the component too.
    std::vector<std::uint8_t> m_updateReady, m_lateUpdateReady;
    bool m_updatesDirty = false, m_lateUpdatesDirty = false;
};

} // namespace engine
