// A GameObject: a name, a tag, a layer, an active flag, a parent, ordered children and components.
// It owns its components and its children (unique_ptr); a root object is owned by its Scene.
// Activation cascades: an object is active in the hierarchy when it and all its ancestors are.
// Objects are created in the active scene; destruction is deferred to the end of the frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine
{

class Scene;
class Transform;

class GameObject final : public Object
{
public:
    /// Creates a root object in the active scene (active, tag "Untagged", layer 0).
    static GameObject* Create(std::string name = "GameObject");
    /// Creates an object as the last child of `parent` (null = a root in the active scene).
    static GameObject* Create(std::string name, Transform* parent);
    ~GameObject() override;

    Transform& GetTransform() const { return *m_transform; }

    /// Adds a component. On an active object it wakes up at once (Awake, then OnEnable).
    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    /// The first component of type T (or derived from it), or null.
    template <class T> T* GetComponent() const
    {
        for (std::size_t i = 0; i < m_componentTypes.size(); ++i)
        {
            Component* c = m_components[i].get();
            if (auto* t = detail::CachedCast<T>(c, m_componentTypes[i]); t && !c->m_destroyed)
            {
                return t;
            }
        }
        return nullptr;
    }
    /// Every component of type T, in order.
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (std::size_t i = 0; i < m_componentTypes.size(); ++i)
        {
            Component* c = m_components[i].get();
            if (auto* t = detail::CachedCast<T>(c, m_componentTypes[i]); t && !c->m_destroyed)
            {
                out.push_back(t);
            }
        }
        return out;
    }
    /// The first T on this object or a descendant (depth first); inactive ones only if asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitDepthFirst(includeInactive,
                        [&](const GameObject& go)
                        {
                            found = go.GetComponent<T>();
                            return found == nullptr;
                        });
        return found;
    }
    /// Every T on this object and its descendants, depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive,
                        [&](const GameObject& go)
                        {
                            for (T* t : go.GetComponents<T>())
                            {
                                out.push_back(t);
                            }
                            return true;
                        });
        return out;
    }
    /// The first T on this object or an ancestor, or null.
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* go = this; go; go = go->m_parent)
        {
            if (T* t = go->GetComponent<T>())
            {
                return t;
            }
        }
        return nullptr;
    }
    /// Every component, in order (the Transform first).
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return m_components; }

    /// Activates or deactivates this object (and so, in effect, its subtree).
    void SetActive(bool active);
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }

    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Physics layer, 0..31.
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);
    /// Advances whenever any object's layer changes (never 0), so others may keep layers they read.
    static std::uint64_t LayerStamp() { return s_layerStamp; }

    /// The scene this object belongs to (its root's scene).
    Scene* GetScene() const { return m_scene; }
    GameObject* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& GetChildren() const { return m_children; }

    /// Calls `visit(object)` on this object and its descendants, depth first, parents first;
    /// inactive subtrees are skipped unless `includeInactive`. Stops when `visit` returns false.
    template <class F> bool VisitDepthFirst(bool includeInactive, F&& visit) const
    {
        if (!includeInactive && !m_activeInHierarchy)
        {
            return true;
        }
        if (!visit(*this))
        {
            return false;
        }
        for (const auto& child : m_children)
        {
            if (!child->VisitDepthFirst(includeInactive, visit))
            {
                return false;
            }
        }
        return true;
    }

    /// The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with this tag, in hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Keeps this object's root alive when another scene is loaded.
    static void DontDestroyOnLoad(GameObject* object);

private:
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    friend class ObjectDestroyer;
    friend class Prefab;

    GameObject(std::string name, Scene* scene);
    void AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void SetSceneRecursive(Scene* scene);

    Transform* m_transform = nullptr;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    /// Each component's dynamic type, index for index with m_components: a lookup by type reads
    /// this one list and touches a component only when its type answers.
    std::vector<const std::type_info*> m_componentTypes;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::string m_tag = "Untagged";
    static inline std::uint64_t s_layerStamp = 1;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
};

/// Every live component of type T in the loaded scenes, in hierarchy order (active objects only
/// unless `includeInactive`; disabled components count, as they are still live).
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// The first one, or null.
template <class T> T* FindObjectOfType(bool includeInactive = false);

} // namespace engine

#include "engine/core/SceneManager.h"

template <class T> T* engine::Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }

namespace engine::detail
{
/// True when the component, its object or an ancestor of it waits for the end-of-frame destroy.
inline bool IsBeingDestroyed(const Component& c)
{
    if (c.IsDestroyRequested())
    {
        return true;
    }
    for (const GameObject* go = &c.GetGameObject(); go; go = go->GetParent())
    {
        if (go->IsDestroyRequested())
        {
            return true;
        }
    }
    return false;
}
} // namespace engine::detail

template <class T> std::vector<T*> engine::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> out;
    SceneManager::ForEachLoadedRoot(
        [&](const GameObject& root)
        {
            for (T* t : root.GetComponentsInChildren<T>(includeInactive))
            {
                if (!detail::IsBeingDestroyed(*t))
                {
                    out.push_back(t);
                }
            }
        });
    return out;
}

template <class T> T* engine::FindObjectOfType(bool includeInactive)
{
    T* found = nullptr;
    SceneManager::ForEachLoadedRoot(
        [&](const GameObject& root)
        {
            if (!found)
            {
                root.VisitDepthFirst(includeInactive,
                                     [&](const GameObject& go)
                                     {
                                         T* t = go.GetComponent<T>();
                                         if (t && !detail::IsBeingDestroyed(*t))
                                         {
                                             found = t;
                                         }
                                         return found == nullptr;
                                     });
            }
        });
    return found;
}
