// The `swarmline` program: parses the command line, then runs the game headless (fixed frames,
// as fast as the machine allows) or in a window.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/app/CommandLine.h"
#include "game/app/GameRuntime.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace
{
std::uint32_t PickSeed(const CommandLineOptions& o)
{
    if (o.seed)
    {
        return *o.seed;
    }
    std::random_device device;
    return device();
}

int RunHeadless(const CommandLineOptions& o, const RuntimeOptions& runtimeOptions)
{
    GameRuntime runtime(runtimeOptions);
    runtime.Boot();
    const auto started = std::chrono::steady_clock::now();
    long long frames = 0;
    for (;;)
    {
        if (o.frames && frames >= *o.frames)
        {
            break;
        }
        if (o.seconds && engine::Time::GameTime() >= *o.seconds - 1e-9)
        {
            break;
        }
        if (engine::Application::IsQuitRequested())
        {
            break;
        }
        runtime.Step(GameRuntime::kHeadlessFrameSeconds);
        ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("Ran " + std::to_string(frames) + " frames (" + std::to_string(engine::Time::GameTime()) +
                      " s of game time) in " + std::to_string(wall) + " s");
    runtime.Shutdown();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLineOptions& o = parsed.options;
    if (o.help)
    {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }

    RuntimeOptions runtime;
    runtime.dataDir = o.dataDir.empty() ? engine::DefaultDataFolder("swarmline") : o.dataDir;
    runtime.seed = PickSeed(o);
    runtime.headless = o.headless;
    engine::Log::Info("swarmline 0.1.0, data folder '" + runtime.dataDir + "', seed " + std::to_string(runtime.seed));
    if (o.headless)
    {
        return RunHeadless(o, runtime);
    }
    std::fprintf(stderr, "swarmline: this build has no window yet; run with --headless\n");
    return 1;
}
