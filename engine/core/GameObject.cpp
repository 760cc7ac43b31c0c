/*
 * Builds, links and tears down the tree of objects, and searches it by name or tag. Ownership
 * travels as a unique_ptr between a parent's child list and a scene's root list, and the raw
 * parent and scene pointers must be updated along with it. Creating an object or switching its
 * active flag ends in Lifecycle::RefreshActivity, unless the lifecycle is in construction;
 * attaching a component always reports to the lifecycle.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectDestroyer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

namespace engine
{
namespace
{
/// True when the object or an ancestor waits for the end-of-frame destroy.
bool IsBeingDestroyed(const GameObject& object)
{
    // The walk up is needed because a child's own flag can be clear while a parent about to be
    // destroyed will take it along.
    for (const GameObject* go = &object; go; go = go->GetParent())
    {
        if (go->IsDestroyRequested())
        {
            return true;
        }
    }
    return false;
}
} // namespace

GameObject::GameObject(std::string name, Scene* scene) : m_scene(scene)
{
    m_name = std::move(name);
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    // The transform skips AttachComponent, so OnAttached is not called for it. Both lists must
    // still grow together, because GetComponent pairs them by index.
    m_componentTypes.push_back(&typeid(Transform));
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Children first, then components (the transform last), each forgotten by the lifecycle.
    m_children.clear();
    // Every component is marked before the first one dies, since GetComponent passes over marked
    // components and so does not hand out a sibling that is about to go.
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
    {
        (*it)->m_destroyed = true;
    }
    while (!m_components.empty())
    {
        m_components.pop_back();
        m_componentTypes.pop_back();
    }
}

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    // A child takes its parent's scene, which need not be the active one: an object created under
    // a persistent parent is persistent too.
    Scene* scene = parent ? parent->GetGameObject().m_scene : &SceneManager::GetActiveScene();
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject* raw = object.get();
    if (parent)
    {
        GameObject& p = parent->GetGameObject();
        raw->m_parent = &p;
        raw->m_transform->LinkUnder(parent);
        p.m_children.push_back(std::move(object));
    }
    else
    {
        scene->AddRoot(std::move(object));
    }
    // Activity is refreshed only after the object is linked, because it depends on the ancestors.
    // Until a refresh, m_activeInHierarchy keeps its initial false.
    if (!Lifecycle::InConstruction())
    {
        Lifecycle::Current().RefreshActivity(*raw);
    }
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c.m_gameObject = this;
    // typeid on the reference yields the dynamic type, not Component. Both lists are filled before
    // OnAttached, so a component that wakes there can already be found on its object.
    m_componentTypes.push_back(&typeid(c));
    m_components.push_back(std::move(component));
    Lifecycle::Current().OnAttached(c);
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
    {
        return;
    }
    m_activeSelf = active;
    if (!Lifecycle::InConstruction())
    {
        Lifecycle::Current().RefreshActivity(*this);
    }
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Error("GameObject '" + m_name + "': layer " + std::to_string(layer) + " is outside 0..31; kept " +
                   std::to_string(m_layer));
        return;
    }
    // Setting the same layer again leaves the stamp alone, so layers kept by others stay valid.
    if (layer != m_layer)
    {
        m_layer = layer;
        ++s_layerStamp;
    }
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child)
{
    // `child` must be a direct child of this object; deeper descendants are not searched.
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == child; });
    assert(it != m_children.end());
    // The pointer is moved out before the erase, which would otherwise destroy the child. The
    // caller then owns it, and its m_scene still names the old scene.
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    owned->m_transform->LinkUnder(nullptr);
    return owned;
}

void GameObject::SetSceneRecursive(Scene* scene)
{
    m_scene = scene;
    for (auto& child : m_children)
    {
        child->SetSceneRecursive(scene);
    }
}

GameObject* GameObject::Find(std::string_view name)
{
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedRoot(
        [&](const GameObject& root)
        {
            // The callback cannot stop the walk over the roots, so once a match is found the
            // remaining roots are skipped here.
            if (!found)
            {
                root.VisitDepthFirst(false,
                                     [&](const GameObject& go)
                                     {
                                         if (go.GetName() == name && !IsBeingDestroyed(go))
                                         {
                                             found = const_cast<GameObject*>(&go);
                                         }
                                         return found == nullptr;
                                     });
            }
        });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    auto all = FindGameObjectsWithTag(tag);
    // The whole list is gathered even though only its first entry is used, so this costs a full
    // walk of the active objects.
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> out;
    SceneManager::ForEachLoadedRoot(
        [&](const GameObject& root)
        {
            root.VisitDepthFirst(false,
                                 [&](const GameObject& go)
                                 {
                                     if (go.m_tag == tag && !IsBeingDestroyed(go))
                                     {
                                         out.push_back(const_cast<GameObject*>(&go));
                                     }
                                     return true;
                                 });
        });
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    // The whole tree moves, not just `object`: passing a grandchild makes its root and all of the
    // root's descendants persistent.
    GameObject* root = &object->GetTransform().Root().GetGameObject();
    Scene& persistent = SceneManager::PersistentScene();
    if (root->m_scene == &persistent)
    {
        return;
    }
    // Detaching must come first, while root->m_scene still names the scene that owns the root.
    // `owned` keeps the tree alive until the persistent scene takes it.
    std::unique_ptr<GameObject> owned = root->m_scene->DetachRoot(root);
    root->SetSceneRecursive(&persistent);
    persistent.AddRoot(std::move(owned));
}

} // namespace engine
