/*
 * Keeps scene builders by name and swaps the active scene for a newly built one. Requests are
 * checked against the registry and queued; ProcessPendingLoads takes one per call and hands it to
 * Activate, which an immediate load calls directly. Activate tears down the old roots, runs the
 * builder, wakes the roots and raises the loaded event. A second, persistent scene stays in place
 * across these swaps.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"

#include <cassert>

namespace engine
{
SceneManager::SceneManager()
    : m_active(std::make_unique<Scene>("Untitled", -1)), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1))
{
    m_active->m_loaded = true;
    m_persistent->m_loaded = true;
}

SceneManager::~SceneManager()
{
    // Members die in reverse order of declaration, which would take the persistent scene first,
    // after the event and the queue. Emptying both here puts the active scene first, with every
    // member still alive.
    m_active->DestroyAll();
    m_persistent->DestroyAll();
}

SceneManager& SceneManager::Current()
{
    return ServiceSlot<SceneManager>::Current("no engine is running", [] { return new SceneManager(); });
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder)
{
    SceneManager& self = Current();
    for (Entry& e : self.m_registry)
    {
        // Registering a name again swaps its builder in place, so names stay unique and the build
        // index is kept.
        if (e.name == name)
        {
            e.builder = std::move(builder);
            return;
        }
    }
    self.m_registry.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name)
{
    for (const Entry& e : Current().m_registry)
    {
        if (e.name == name)
        {
            return true;
        }
    }
    return false;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    // Entries are never removed from the registry, so a name that passes here is still found when
    // Activate runs later.
    if (!HasScene(name))
    {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    Current().m_pending.push_back(op);
    return op;
}

bool SceneManager::LoadSceneImmediate(std::string_view name)
{
    if (!HasScene(name))
    {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    Current().Activate(std::string(name));
    return true;
}

Scene& SceneManager::GetActiveScene() { return *Current().m_active; }

Scene& SceneManager::PersistentScene() { return *Current().m_persistent; }

void SceneManager::ForEachLoadedRoot(const std::function<void(const GameObject&)>& fn)
{
    SceneManager& self = Current();
    for (Scene* scene : {self.m_active.get(), self.m_persistent.get()})
    {
        // Index loop: a visitor may not add roots, but be safe against it.
        for (std::size_t i = 0; i < scene->m_roots.size(); ++i)
        {
            fn(*scene->m_roots[i]);
        }
    }
}

void SceneManager::UnloadAll()
{
    SceneManager& self = Current();
    // Dropped requests keep isDone false for callers still holding them.
    self.m_pending.clear();
    self.m_active->DestroyAll();
    self.m_persistent->DestroyAll();
}

Event<Scene&>& SceneManager::SceneLoaded() { return Current().m_sceneLoaded; }

void SceneManager::ProcessPendingLoads()
{
    SceneManager& self = Current();
    // One load per frame, in request order.
    if (self.m_pending.empty())
    {
        return;
    }
    std::shared_ptr<SceneLoadOperation> op = self.m_pending.front();
    // Popped before Activate, so a load requested while this one builds or wakes joins the queue
    // and waits for a later call. isDone turns true only after the SceneLoaded listeners have run.
    self.m_pending.pop_front();
    self.Activate(op->sceneName);
    op->isDone = true;
}

void SceneManager::Activate(const std::string& name)
{
    // The build index is the registry position: the third name registered gets 2.
    int index = 0;
    const SceneBuilder* builder = nullptr;
    for (std::size_t i = 0; i < m_registry.size(); ++i)
    {
        if (m_registry[i].name == name)
        {
            index = static_cast<int>(i);
            builder = &m_registry[i].builder;
        }
    }
    assert(builder);
    // The old scene is still the active one while its roots are destroyed; the new one takes its
    // place before the builder runs.
    m_active->DestroyAll();
    m_active = std::make_unique<Scene>(name, index);

    Lifecycle::BeginConstruction();
    (*builder)(*m_active);
    Lifecycle::EndConstruction();
    m_active->m_loaded = true;
    // Wake the new objects in hierarchy order (Awake, OnEnable), then tell the listeners. A root
    // may move to the persistent scene while it wakes up, so walk a snapshot.
    std::vector<ObjectHandle> roots;
    for (const auto& root : m_active->m_roots)
    {
        roots.push_back(root->GetHandle());
    }
    // Roots the builder itself kept with DontDestroyOnLoad wake too (for the others this is a no-op).
    for (const auto& root : m_persistent->m_roots)
    {
        roots.push_back(root->GetHandle());
    }
    for (ObjectHandle h : roots)
    {
        // Handles are looked up again at each step, so a root destroyed while an earlier one woke
        // is skipped.
        if (auto* root = static_cast<GameObject*>(h.Get()))
        {
            Lifecycle::Current().RefreshActivity(*root);
        }
    }
    m_sceneLoaded.Raise(*m_active);
}

} // namespace engine
