#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/Check.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectDestroyer.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Screen.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine
{
namespace
{
Engine* g_engine = nullptr;
std::uint64_t g_run = 0;

/// Destroys one of the engine's parts while its slot still names it, then empties the slot.
template <class T> void ReleaseSlot(std::unique_ptr<T>& part)
{
    const T* address = part.get();
    part.reset();
    ServiceSlot<T>::Release(address);
}
} // namespace

std::uint64_t CurrentRun() { return g_run; }

void detail::ResetWhenRunEnds(void* value, void (*reset)(void*))
{
    if (g_engine != nullptr)
    {
        g_engine->m_runValues.push_back({value, reset});
    }
}

Engine::Engine(const EngineSettings& settings) : m_settings(settings)
{
    ENGINE_CHECK(g_engine == nullptr, "only one Engine at a time (the newest one becomes the running one)");
    g_engine = this;
    ++g_run;
    Time::Reset();
    Random::InitState(settings.seed);
    Screen::SetSize(settings.screenWidth, settings.screenHeight);
    Application::Configure(settings.version, settings.dataFolder, settings.headless);
    if (!settings.dataFolder.empty() && !FileSystem::CreateDirectories(settings.dataFolder))
    {
        Log::Error("Cannot create the data folder '" + settings.dataFolder + "'");
    }
    PlayerPrefs::Open(settings.dataFolder.empty() ? std::string(".") : settings.dataFolder);
    m_routines = std::make_unique<RoutineScheduler>();
    m_lifecycle = std::make_unique<Lifecycle>();
    m_resources = std::make_unique<Resources>();
    m_scenes = std::make_unique<SceneManager>();
    ServiceSlot<RoutineScheduler>::Claim(m_routines.get());
    ServiceSlot<Lifecycle>::Claim(m_lifecycle.get());
    ServiceSlot<Resources>::Claim(m_resources.get());
    ServiceSlot<SceneManager>::Claim(m_scenes.get());
}

Engine::Engine(InertTag)
    : m_routines(std::make_unique<RoutineScheduler>()), m_lifecycle(std::make_unique<Lifecycle>()),
      m_resources(std::make_unique<Resources>()), m_scenes(std::make_unique<SceneManager>()), m_shutDown(true),
      m_inert(true)
{
}

Engine::~Engine()
{
    if (m_inert)
    {
        return;
    }
    if (!m_shutDown)
    {
        PlayerPrefs::Flush();
    }
    // Objects first (their last callbacks may use any service), then the services, newest first,
    // then the engine's own parts.
    DestroyAllObjects();
    while (!m_services.empty())
    {
        std::unique_ptr<Service> newest = std::move(m_services.back());
        m_services.pop_back();
        newest.reset(); // out of the list first, so its destructor may call Uninstall()
    }
    while (!m_runValues.empty())
    {
        RunValue newest = m_runValues.back();
        m_runValues.pop_back();
        newest.reset(newest.value);
    }
    ObjectDestroyer::Clear();
    ReleaseSlot(m_scenes);
    ReleaseSlot(m_resources);
    ObjectDestroyer::Clear();
    ReleaseSlot(m_lifecycle);
    ReleaseSlot(m_routines);
    PlayerPrefs::Close();
    g_engine = nullptr;
}

Engine& Engine::Current()
{
    if (ENGINE_CHECK(g_engine != nullptr, "no engine is running"))
    {
        return *g_engine;
    }
    return Inert();
}

Engine& Engine::Inert()
{
    static Engine* const inert = new Engine(InertTag{});
    return *inert;
}

void Engine::Uninstall(const void* service)
{
    for (std::size_t i = m_services.size(); i-- > 0;)
    {
        if (m_services[i]->Address() == service)
        {
            std::unique_ptr<Service> owned = std::move(m_services[i]);
            m_services.erase(m_services.begin() + static_cast<std::ptrdiff_t>(i));
            owned.reset(); // destroyed after it left the list, so it can look the list up meanwhile
            return;
        }
    }
}

bool Engine::Exists() { return g_engine != nullptr; }

int Engine::AddHook(FramePhase phase, std::function<void()> hook)
{
    int id = m_nextHookId++;
    m_hooks[static_cast<std::size_t>(phase)].push_back({id, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id)
{
    for (auto& list : m_hooks)
    {
        std::erase_if(list, [id](const Hook& h) { return h.id == id; });
    }
}

void Engine::RunHooks(FramePhase phase)
{
    auto& list = m_hooks[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        list[i].fn();
    }
}

void Engine::Step(float frameSeconds)
{
    Time::BeginFrame(frameSeconds);
    // 1. Input: the window's events and the pointer for this frame.
    RunHooks(FramePhase::Input);
    // 2. Scene loads requested in an earlier frame replace the active scene (objects wake up,
    //    then the scene-loaded listeners run).
    SceneManager::ProcessPendingLoads();
    // 3. Start for components enabled since the last frame, then Update.
    m_lifecycle->RunStarts();
    m_lifecycle->RunUpdates();
    // 4. Routines waiting for the next frame, for seconds or for a condition.
    m_routines->ResumeFramePhase(Time::FrameCount(), Time::GameTime(), Time::RealtimeSinceStartup());
    // 5. Tweens and delayed calls.
    RunHooks(FramePhase::Tweens);
    // 6. Physics, then trigger callbacks.
    RunHooks(FramePhase::Physics);
    // 7. Navigation agents move and write their positions back.
    RunHooks(FramePhase::Navigation);
    // 8. LateUpdate.
    m_lifecycle->RunLateUpdates();
    // 9. Drawing.
    RunHooks(FramePhase::Render);
    // 10. Routines waiting for the end of the frame.
    m_routines->ResumeEndOfFrame();
    // 11. Deferred destroys, then preferences changed this frame.
    ObjectDestroyer::Flush();
    PlayerPrefs::Flush();
}

void Engine::DestroyAllObjects()
{
    ObjectDestroyer::Clear();
    SceneManager::UnloadAll();
    m_resources->DestroyAssets();
    ObjectDestroyer::Clear();
}

void Engine::Shutdown()
{
    if (m_shutDown)
    {
        return;
    }
    m_lifecycle->BroadcastApplicationQuit();
    PlayerPrefs::Flush();
    m_shutDown = true;
}

} // namespace engine
