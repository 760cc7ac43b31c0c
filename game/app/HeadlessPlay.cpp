/*
 * Plays one level without a display and turns the result into files and an exit status. It boots
 * the runtime, steps until the main level is ready, presses play, lets a recorder listen while the
 * stroke is played, and steps on until the recorder reports the end or game time runs out. The
 * report is completed and written before the optional picture is drawn, so the picture's extra
 * frame does not enter the figures.
 */
#include "game/app/HeadlessPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameRuntime.h"
#include "game/app/PlayReport.h"
#include "game/app/StrokeInput.h"
#include "game/framework/LevelLoader.h"
#include "game/session/GameManager.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

namespace
{

bool WriteReport(const std::string& where, const std::string& json)
{
    if (where == "-")
    {
        return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0;
    }
    std::ofstream out(where, std::ios::binary | std::ios::trunc);
    out << json;
    // Closing first forces buffered data out, so a write that fails only at that point still shows
    // in the returned state.
    out.close();
    return static_cast<bool>(out);
}

/// Draws the frame after the last one played into an offscreen window and writes it to `path`.
bool WriteLastFrame(GameRuntime& runtime, const HeadlessPlayOptions& options, std::string& error)
{
    if (!runtime.OpenOffscreenWindow(options.width, options.height))
    {
        error = "cannot write '" + options.screenshot + "': no offscreen window to draw in: " + runtime.WindowError();
        return false;
    }
    // The window opens only now, so one more step is needed to have a frame drawn into it.
    runtime.Step(GameRuntime::kHeadlessFrameSeconds);
    if (!engine::Renderer::CaptureFrameToPng(options.screenshot, &error))
    {
        return false;
    }
    engine::Log::Info("Screenshot written to '" + options.screenshot + "' (last frame: " +
                      std::to_string(engine::Renderer::LastFrameStats().drawCalls) + " draw calls)");
    return true;
}
} // namespace

int RunHeadlessPlay(GameRuntime& runtime, const HeadlessPlayOptions& options)
{
    runtime.Boot();
    const float dt = GameRuntime::kHeadlessFrameSeconds;
    // Returns the wall-clock milliseconds of the step alone; the recorder's own work falls outside
    // the measurement.
    auto timedStep = [&]() -> double
    {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.Step(dt);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    // Loading steps are not recorded, but their game time counts toward the same limit as the
    // play.
    while (!AutoPlayer::MainLevelReady() && engine::Time::GameTime() < options.seconds)
    {
        timedStep();
    }
    // Created before play is pressed, so its handlers catch events raised by the press itself.
    auto recorder = std::make_unique<PlayRecorder>();
    AutoPlayer::PressPlay();
    recorder->Started();
    // Drawing is switched on 0.25 s after the start; the finger goes down a little later.
    for (int i = 0; i < 20; ++i)
    {
        recorder->Frame(timedStep());
    }
    if (!options.stroke.empty())
    {
        engine::GameObject::Create("StrokeInput")->AddComponent<StrokeInput>()->Play(options.stroke);
    }
    while (!recorder->IsOver() && engine::Time::GameTime() < options.seconds - 1e-9)
    {
        recorder->Frame(timedStep());
    }
    const PlayReport report = recorder->Finish();
    // Destroyed here to end its subscriptions before the picture's step and the shutdown.
    recorder.reset();
    int status = 0;
    if (!options.report.empty() && !WriteReport(options.report, report.ToJson()))
    {
        std::fprintf(stderr, "swarmline: cannot write the play report to '%s'\n", options.report.c_str());
        status = 1;
    }
    engine::Log::Info("Play finished: " + report.outcome + " after " + std::to_string(report.frames) + " frames");
    std::string error;
    // Tried even when the report failed; either failure makes the status 1.
    if (!options.screenshot.empty() && !WriteLastFrame(runtime, options, error))
    {
        std::fprintf(stderr, "swarmline: %s\n", error.c_str());
        status = 1;
    }
    runtime.Shutdown();
    return status;
}
