/*
 * Tears down game objects and components, either at once or from a shared queue of handles. Flush
 * resolves each queued handle and passes a live object to the matching DestroyNow overload. Both
 * overloads run the lifecycle callbacks before anything is deleted. Those callbacks can destroy or
 * queue further objects, so the game object path holds handles across OnDestroy and resolves them
 * again.
 */
#include "engine/core/ObjectDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine
{
namespace
{
std::vector<ObjectHandle>& Queue()
{
    static std::vector<ObjectHandle> queue;
    return queue;
}

// Parents are appended before their children, so OnDestroy later runs from the top of the tree
// down.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (const auto& child : object.GetChildren())
    {
        CollectSubtree(*child, out);
    }
}
} // namespace

void ObjectDestroyer::Enqueue(ObjectHandle handle) { Queue().push_back(handle); }

void ObjectDestroyer::Clear() { Queue().clear(); }

void ObjectDestroyer::Flush()
{
    std::vector<ObjectHandle> batch;
    while (!Queue().empty())
    {
        batch.clear();
        // After the swap, callbacks enqueue into the other vector while this one is iterated, and
        // the outer loop picks up what they added.
        batch.swap(Queue());
        for (ObjectHandle h : batch)
        {
            Object* object = h.Get();
            if (object == nullptr)
            {
                continue; // already gone with its parent
            }
            if (auto* go = dynamic_cast<GameObject*>(object))
            {
                DestroyNow(*go);
            }
            else if (auto* c = dynamic_cast<Component*>(object))
            {
                DestroyNow(*c);
            }
        }
    }
}

void ObjectDestroyer::DestroyNow(GameObject& object)
{
    const ObjectHandle handle = object.GetHandle();
    object.m_destroyRequested = true;
    // Put the subtree to sleep (OnDisable, routines stopped), then OnDestroy, then delete.
    if (object.m_activeSelf)
    {
        object.m_activeSelf = false;
        Lifecycle::Current().RefreshActivity(object);
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<ObjectHandle> handles;
    for (GameObject* go : subtree)
    {
        for (const auto& c : go->m_components)
        {
            // Every handle is collected before the first OnDestroy runs, because a handler may
            // delete components or objects further down the list.
            handles.push_back(c->GetHandle());
        }
    }
    for (ObjectHandle ch : handles)
    {
        if (auto* c = static_cast<Component*>(ch.Get()); c && c->m_awoken && !c->m_destroyed)
        {
            // Set before the call, so a destroy request made inside OnDestroy does not run the
            // handler twice.
            c->m_destroyed = true;
            c->OnDestroy();
        }
    }
    GameObject* alive = static_cast<GameObject*>(handle.Get());
    if (alive == nullptr)
    {
        return; // an OnDestroy handler already deleted it
    }
    // Ownership leaves the parent's child list or the scene's root list first; the tree is already
    // unlinked when it is deleted.
    std::unique_ptr<GameObject> owned =
        alive->m_parent ? alive->m_parent->DetachChild(alive) : alive->m_scene->DetachRoot(alive);
    owned.reset();
}

void ObjectDestroyer::DestroyNow(Component& component)
{
    GameObject& owner = component.GetGameObject();
    if (&component == &owner.GetTransform())
    {
        Log::Error("The Transform of '" + owner.GetName() + "' cannot be destroyed; destroy the object instead");
        return;
    }
    if (component.m_enabledCalled)
    {
        component.m_enabledCalled = false;
        component.OnDisable();
    }
    if (component.m_awoken && !component.m_destroyed)
    {
        component.m_destroyed = true;
        component.OnDestroy();
    }
    component.m_destroyed = true;
    auto& list = owner.m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end())
    {
        // The two lists run in parallel: a component at index 2 has its type at index 2. The type
        // goes first, since erasing from the component list invalidates the iterator that gives
        // the index.
        owner.m_componentTypes.erase(owner.m_componentTypes.begin() + (it - list.begin()));
        list.erase(it);
    }
}

} // namespace engine
