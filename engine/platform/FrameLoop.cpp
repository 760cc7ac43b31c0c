#include "engine/platform/FrameLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine
{

FrameLoopResult RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options)
{
    using Clock = std::chrono::steady_clock;
    FrameLoopResult result;
    auto start = Clock::now();
    auto last = start;
    while (true)
    {
        if (!window.PumpEvents())
        {
            result.quitRequested = true;
            break;
        }
        auto now = Clock::now();
        float dt = options.fixedFrameTime > 0.0f
                       ? options.fixedFrameTime
                       : std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
        if (result.frames == 0 && options.fixedFrameTime <= 0.0f)
        {
            dt = 1.0f / 60.0f;
        }
        last = now;
        engine.Step(dt);
        ++result.frames;
        if (options.afterFrame)
        {
            options.afterFrame(result.frames);
        }
        window.Swap();
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (Application::IsQuitRequested())
        {
            result.quitRequested = true;
            break;
        }
        if ((options.maxFrames > 0 && result.frames >= options.maxFrames) ||
            (options.maxSeconds > 0.0 && result.seconds >= options.maxSeconds))
        {
            break;
        }
        // Honour a target frame rate when vsync does not pace us.
        int fps = Application::TargetFrameRate();
        if (fps > 0 && !window.IsOffscreen())
        {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < frameEnd)
            {
                std::this_thread::sleep_until(frameEnd);
            }
        }
    }
    return result;
}

} // namespace engine
