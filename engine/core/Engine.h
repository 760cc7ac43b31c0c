// The engine: owns the scene manager, the lifecycle lists, the routine scheduler and the
// resources, and advances one frame per Step() in the fixed frame order written in Engine.cpp.
// Subsystems outside the core (tweens, physics, navigation, input, rendering) take part by
// adding a hook to their phase and are installed into the engine, which owns them and destroys
// them in reverse order of installation; the core never knows them. One Engine runs at a time.
#pragma once

#include "engine/core/Lifecycle.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

namespace detail
{
void ResetWhenRunEnds(void* value, void (*reset)(void*));
} // namespace detail

struct EngineSettings
{
    std::string dataFolder; ///< persistent-data folder; created if missing
    std::string version = "0.0.0";
    std::uint32_t seed = 0;  ///< seed of the global random generator
    bool headless = true;    ///< no window and no sound device
    int screenWidth = 1080;  ///< pixels
    int screenHeight = 1920; ///< pixels
};

/// The places in a frame where subsystems outside the core step.
enum class FramePhase
{
    Input,      ///< read the window's events and the pointer
    Tweens,     ///< step tweens and delayed calls
    Physics,    ///< step physics, then dispatch trigger callbacks
    Navigation, ///< step navigation agents and write their positions back
    Render,     ///< draw the frame
    Count
};

class Engine
{
public:
    explicit Engine(const EngineSettings& settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. With none running this is a programmer error: a debug build stops, a
    /// release build logs once and returns an inert engine that never steps.
    static Engine& Current();
    /// The engine that never runs: the stand-in Current() and the service accessors return in a
    /// release build when what they were asked for is missing.
    static Engine& Inert();
    /// True while an engine exists.
    static bool Exists();

    /// Advances one frame of `frameSeconds` (game time is that times the time scale).
    void Step(float frameSeconds);
    /// Runs `hook` every frame in `phase`, after hooks added earlier to the same phase.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    /// Makes `service` part of this engine: it lives until the engine is destroyed (after every
    /// object, in reverse order of installation) or until Uninstall(). Returns the service.
    template <class T> T& Install(std::unique_ptr<T> service)
    {
        T& installed = *service;
        m_services.push_back(std::make_unique<OwnedService<T>>(std::move(service)));
        return installed;
    }
    /// Destroys an installed `service` now (nothing when this engine does not own it).
    void Uninstall(const void* service);

    /// Sends OnApplicationQuit to active components and writes preferences (call once, at the end).
    void Shutdown();
    /// Destroys every object now (scenes, persistent objects, prefab assets). The destructor does
    /// it too, before the services that objects use (sound, tweens) go.
    void DestroyAllObjects();

    const EngineSettings& Settings() const { return m_settings; }
    RoutineScheduler& Routines() { return *m_routines; }

private:
    struct InertTag
    {
    };
    explicit Engine(InertTag);
    void RunHooks(FramePhase phase);

    struct Service
    {
        virtual ~Service() = default;
        virtual const void* Address() const = 0;
    };
    template <class T> struct OwnedService final : Service
    {
        explicit OwnedService(std::unique_ptr<T> s) : service(std::move(s)) {}
        const void* Address() const override { return service.get(); }
        std::unique_ptr<T> service;
    };

    EngineSettings m_settings;
    // Order matters for destruction: scenes (and their components) go before the scheduler.
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<Lifecycle> m_lifecycle;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<SceneManager> m_scenes;
    struct Hook
    {
        int id;
        std::function<void()> fn;
    };
    std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Count)> m_hooks;
    int m_nextHookId = 1;
    bool m_shutDown = false;
    bool m_inert = false;
    std::vector<std::unique_ptr<Service>> m_services; ///< in order of installation
    struct RunValue
    {
        void* value;
        void (*reset)(void*);
    };
    std::vector<RunValue> m_runValues; ///< RunStatic values of this run, in order of first use
    friend void detail::ResetWhenRunEnds(void*, void (*)(void*));
};

} // namespace engine
