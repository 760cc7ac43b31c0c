// A scene: a named set of root objects, built by a registered builder function. The Scene owns
// its root objects; everything below them is owned by its parent. Scenes are loaded and unloaded
// by the SceneManager only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class GameObject;

class Scene
{
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_name; }
    /// Position of the scene in the registration order; -1 for the engine's own scenes.
    int GetBuildIndex() const { return m_buildIndex; }
    bool IsLoaded() const { return m_loaded; }
    /// Root objects, in order.
    const std::vector<std::unique_ptr<GameObject>>& GetRootObjects() const { return m_roots; }
    std::size_t RootCount() const { return m_roots.size(); }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class ObjectDestroyer;
    friend class Transform;
    friend class Prefab;
    friend class Resources;

    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* root);
    /// Destroys every root now (OnDisable, OnDestroy), last first.
    void DestroyAll();

    std::string m_name;
    int m_buildIndex;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace engine
