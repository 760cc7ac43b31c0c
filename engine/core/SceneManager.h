// Scene registry and loading. Scenes are builder functions registered by name; loading one
// replaces the active scene at the start of the next frame ("in the background" for callers:
// LoadScene returns at once), then wakes the new objects and raises SceneLoaded, in
// subscription order. Objects kept with DontDestroyOnLoad live in a scene of their own.
#pragma once

#include "engine/core/Event.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class Scene;

/// Builds the objects of a scene (called with the new scene active).
using SceneBuilder = std::function<void(Scene&)>;

/// Progress of a requested scene load.
struct SceneLoadOperation
{
    bool isDone = false;
    std::string sceneName;
};

class SceneManager
{
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Registers a scene under `name`; its build index is the registration order.
    static void RegisterScene(std::string name, SceneBuilder builder);
    /// True if a scene of that name is registered.
    static bool HasScene(std::string_view name);
    /// Requests `name` to replace the active scene; it is built at the start of the next frame.
    /// Unknown names are logged and ignored (the result is null).
    static std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(std::string_view name);
    /// Replaces the active scene now (used to boot the first scene before the first frame).
    static bool LoadSceneImmediate(std::string_view name);
    /// The active scene (an empty "Untitled" scene before any load).
    static Scene& GetActiveScene();
    /// Calls `fn(root)` for every root of the active scene, then of the don't-destroy-on-load scene.
    static void ForEachLoadedRoot(const std::function<void(const GameObject&)>& fn);
    /// Raised after a loaded scene's objects have woken up; argument: the new scene.
    static Event<Scene&>& SceneLoaded();
    /// Builds requested scenes (called by Engine::Step at the start of a frame).
    static void ProcessPendingLoads();
    /// The scene that keeps DontDestroyOnLoad objects.
    static Scene& PersistentScene();
    /// Destroys every object of the active and the persistent scene now (engine shutdown).
    static void UnloadAll();

private:
    static SceneManager& Current();
    void Activate(const std::string& name);

    struct Entry
    {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> m_registry;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::deque<std::shared_ptr<SceneLoadOperation>> m_pending;
    Event<Scene&> m_sceneLoaded;
};

} // namespace engine
