/*
 * Paces and times the frames around Engine::Step. Each pass checks the limits, waits for the
 * target rate, pumps events, steps, runs the callback and presents. `last` holds the moment the
 * previous frame was timed and serves both the pacing deadline and the measured frame time.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine
{

FrameLoopResult RunFrames(Engine& engine, FrameDriver& driver, const FrameLoopOptions& options)
{
    using Clock = std::chrono::steady_clock;
    FrameLoopResult result;
    const auto start = Clock::now();
    auto last = start;
    const double gameStart = Time::GameTime();
    while (true)
    {
        if (Application::IsQuitRequested())
        {
            result.quitRequested = true;
            break;
        }
        // The 1e-9 slack absorbs rounding: ten steps of 0.1 summed as doubles give
        // 0.9999999999999999, which would otherwise cost an eleventh frame.
        if ((options.maxFrames > 0 && result.frames >= options.maxFrames) ||
            (options.maxSeconds > 0.0 && result.seconds >= options.maxSeconds) ||
            (options.maxGameSeconds > 0.0 && Time::GameTime() - gameStart >= options.maxGameSeconds - 1e-9))
        {
            break;
        }
        // Honour a target frame rate when vsync does not pace the driver.
        const int fps = Application::TargetFrameRate();
        if (result.frames > 0 && fps > 0 && driver.PacesFrames())
        {
            const auto frameEnd =
                last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            // At 50 fps the deadline is 20 ms after `last`; a frame that took longer goes on
            // without waiting.
            if (Clock::now() < frameEnd)
            {
                std::this_thread::sleep_until(frameEnd);
            }
        }
        if (!driver.PumpEvents())
        {
            result.quitRequested = true;
            break;
        }
        const auto now = Clock::now();
        float dt = options.fixedFrameTime > 0.0f
                       ? options.fixedFrameTime
                       : std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
        // The first frame has no earlier one to measure against, so it gets a nominal 1/60 s
        // instead of nearly zero.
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
        driver.Present();
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return result;
}

} // namespace engine
