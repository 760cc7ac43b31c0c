/*
 * Runs one generated level from start to exit status. The options first settle how the run is
 * shown: headless, offscreen for a screenshot, or in a visible window. A runtime is then built and
 * given a director before it boots, and frames are stepped by the screenshot, window or headless
 * branch. The director builds and plays the run inside those steps, and its state decides the
 * final message and part of the exit status.
 */
#include "game/app/GeneratedRun.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "game/app/CommandLine.h"
#include "game/app/GameRuntime.h"
#include "game/app/GeneratedRunDirector.h"
#include "game/app/WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
/// Game time a headless run is given at most when no limit is set (a run takes a minute or two).
constexpr double kHeadlessLimitSeconds = 600.0;
/// Frames a screenshot waits when no limit is set.
constexpr int kScreenshotFrames = 600;

bool HasDisplay()
{
    // A variable that is set but empty counts as no display, hence the test of the first character
    // as well as the pointer.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int Summary(const GeneratedRunDirector& director)
{
    const GeneratedRunState& s = director.State();
    // The director refreshes platformsPlaced only on updates after the one that starts the run, so
    // stopping in that very frame also lands here.
    if (!s.started || s.platformsPlaced == 0)
    {
        std::fprintf(stderr, "swarmline: the generated run of level %d was not built (see the log)\n", director.level);
        return 1;
    }
    if (s.reachedEnd)
    {
        engine::Log::Info("Generated run: the crowd stopped at the end of the run after " +
                          std::to_string(s.endSeconds) + " s");
    }
    else
    {
        engine::Log::Info("Generated run: stopped on platform " + std::to_string(s.highestPlatform) + " of " +
                          std::to_string(s.platformsPlaced) + " placed, before the end of the run");
    }
    return 0;
}
} // namespace

GeneratedRunDirector* CreateGeneratedRunDirector(int level, const std::string& assetsFolder)
{
    engine::GameObject* go = engine::GameObject::Create("GeneratedRun");
    engine::GameObject::DontDestroyOnLoad(go);
    auto* director = go->AddComponent<GeneratedRunDirector>();
    director->level = level;
    director->levelMapsFile = assetsFolder + "/environment/LevelMaps.xml";
    return director;
}

int RunGeneratedRun(const CommandLineOptions& o, RuntimeOptions runtimeOptions)
{
    const bool picture = !o.screenshot.empty();
    const bool window = picture || !o.headless;
    if (window)
    {
        // Headless with a screenshot still needs something to draw into, so it takes an offscreen
        // window; a plain window run has no such fallback and ends below when there is no display.
        const bool offscreen = o.headless || !HasDisplay();
        if (offscreen && !picture)
        {
            std::fprintf(stderr, "swarmline: no display to open a window on (DISPLAY is not set); "
                                 "run with --headless, or --screenshot FILE for a picture\n");
            return 1;
        }
        runtimeOptions.window = offscreen ? WindowMode::Offscreen : WindowMode::Visible;
        runtimeOptions.windowWidth = o.width.value_or(540);
        runtimeOptions.windowHeight = o.height.value_or(960);
    }
    GameRuntime runtime(runtimeOptions);
    GeneratedRunDirector* director = CreateGeneratedRunDirector(*o.generatedRun, runtime.AssetsFolder());
    engine::Window* shown = runtime.GetWindow();
    if (window && shown == nullptr)
    {
        std::fprintf(stderr, "swarmline: cannot open a window: %s\n", runtime.WindowError().c_str());
        return 1;
    }
    runtime.Boot();
    int status = 0;
    if (picture)
    {
        status = CaptureScreenshot(runtime, *shown, o, kScreenshotFrames);
    }
    else if (window)
    {
        RunInWindow(runtime, *shown, o);
    }
    else
    {
        // Makes the director request the quit that ends the loop below, one game second after the
        // last member stopped.
        director->quitAfterEndSeconds = 1.0;
        const double limit = o.seconds.value_or(kHeadlessLimitSeconds);
        for (long long frame = 0; !engine::Application::IsQuitRequested(); ++frame)
        {
            // Both limits are tested before the step, so a frame limit of 0 steps nothing. The
            // small tolerance keeps rounding in the summed frame times from adding one more frame
            // at the limit.
            if ((o.frames && frame >= *o.frames) || engine::Time::GameTime() >= limit - 1e-9)
            {
                break;
            }
            runtime.Step(GameRuntime::kHeadlessFrameSeconds);
        }
    }
    // The larger value keeps either failure: a failed screenshot (1) with a built run (0) still
    // returns 1.
    status = std::max(status, Summary(*director));
    runtime.Shutdown();
    return status;
}
