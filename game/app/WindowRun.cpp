/*
 * Translates the command line's frame and time limits into the engine's loop options, then runs a
 * booted runtime on a window either to a single picture or interactively. Both functions leave
 * booting and shutting down to the caller.
 */
#include "game/app/WindowRun.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/app/CommandLine.h"
#include "game/app/GameRuntime.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

int CaptureScreenshot(GameRuntime& runtime, engine::Window& window, const CommandLineOptions& o, int defaultFrames)
{
    engine::ScreenshotOptions shot;
    shot.path = o.screenshot;
    // `--frames` wins over `--seconds`, which wins over the default. The added 0.5 makes the
    // truncating cast below round to the nearest frame: at 1/60 s per frame, 2 s becomes 120.5 and
    // then 120.
    const double frames = o.frames    ? double(*o.frames)
                          : o.seconds ? *o.seconds / GameRuntime::kHeadlessFrameSeconds + 0.5
                                      : double(defaultFrames);
    // The limit is applied while the value is still a double, because converting one beyond int's
    // range is undefined.
    shot.frames = static_cast<int>(std::min(frames, double(std::numeric_limits<int>::max())));
    std::string error;
    if (!engine::RunAndCapture(runtime.GetEngine(), window, shot, &error))
    {
        std::fprintf(stderr, "swarmline: %s\n", error.c_str());
        return 1;
    }
    const engine::RenderStats& stats = engine::Renderer::LastFrameStats();
    engine::Log::Info("Screenshot written to '" + o.screenshot + "' (last frame: " + std::to_string(stats.drawCalls) +
                      " draw calls)");
    return 0;
}

void RunInWindow(GameRuntime& runtime, engine::Window& window, const CommandLineOptions& o)
{
    engine::FrameLoopOptions loop;
    // An option that was not given becomes 0, which stands for no limit here and in the next line.
    loop.maxFrames = static_cast<int>(o.frames.value_or(0));
    loop.maxSeconds = o.seconds.value_or(0.0);
    loop.afterFrame = [](int)
    {
        if (engine::Input::GetKeyDown(engine::Key::Escape))
        {
            engine::Application::Quit();
        }
    };
    engine::RunFrameLoop(runtime.GetEngine(), window, loop);
}
