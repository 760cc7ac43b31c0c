// Base class of everything attached to a GameObject. Its owner (the GameObject) holds it through
// a unique_ptr and calls the lifecycle methods below; game code overrides the ones it needs.
// Lifecycle promises (the Engine keeps them, in the frame order written in Engine::Step):
//   Awake      once, when the component first becomes active (at AddComponent on an active
//              object, or when its object is first activated). Other components of a scene or
//              prefab being built all exist by then, but may not have had their own Awake.
//   OnEnable   each time it becomes active and enabled; OnDisable each time it stops being so.
//   Start      once, before its first Update (at the start of the next Update phase).
//   Update / LateUpdate  once per frame while active and enabled. Opt-in: a component that does
//              not override them costs nothing per frame after its first.
//   OnDestroy  once, when it is destroyed (deferred to the end of the frame), after OnDisable.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{

class GameObject;
class Transform;
class Collider;

class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to.
    GameObject& GetGameObject() const { return *m_gameObject; }
    /// The transform of that object.
    Transform& GetTransform() const;
    /// The object's tag.
    const std::string& GetTag() const;
    /// True when the object's tag is `tag`.
    bool CompareTag(std::string_view tag) const;

    /// Whether this component is switched on (its object may still be inactive).
    bool IsEnabled() const { return m_enabled; }
    /// Switches the component on or off; calls OnEnable/OnDisable if its object is active.
    void SetEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component (see Routine.h). Refused, with a warning,
    /// when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine of this component.
    void StopAllRoutines();

    /// The first component of type T on this object (defined in GameObject.h).
    template <class T> T* GetComponent() const;

    // Lifecycle, called by the engine. Override in game code.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Per-frame step; the default implementation opts the component out of Update.
    virtual void Update();
    /// Per-frame step after physics and navigation; the default opts out of LateUpdate.
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger contact started with `other` (see engine/physics).
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// A trigger contact with `other` ended.
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class ObjectDestroyer;

    GameObject* m_gameObject = nullptr;
    int m_routineCount = 0;
    int m_updateIndex = -1;     ///< slot in the Update list, -1 when not listed
    int m_lateUpdateIndex = -1; ///< slot in the LateUpdate list
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_enabledCalled = false; ///< OnEnable ran and OnDisable has not
    bool m_wantsUpdate = true;
    bool m_wantsLateUpdate = true;
    bool m_destroyed = false;
};

} // namespace engine

// Component::GetComponent<T> is defined in GameObject.h.
