// The deferred-destroy queue: Object::Destroy enqueues a handle; Flush (end of frame) destroys
// every object that is still alive, skipping handles that no longer resolve. Internal to the core.
#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace engine
{

class GameObject;
class Component;

class ObjectDestroyer
{
public:
    /// Queues a handle for the end of the frame.
    static void Enqueue(ObjectHandle handle);
    /// Destroys everything queued (and whatever OnDestroy handlers queue meanwhile).
    static void Flush();
    /// Drops the queue without destroying (engine shutdown).
    static void Clear();
    /// Destroys a game object and its subtree now: OnDisable, OnDestroy, then delete.
    static void DestroyNow(GameObject& object);
    /// Destroys one component now (the Transform cannot be removed).
    static void DestroyNow(Component& component);
};

} // namespace engine
