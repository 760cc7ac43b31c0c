// Run generator figures on the booted game (headless): building a 40-platform run from a level map
// (39 placements and the finish, the oldest platform handed back to the pool whenever the queue of
// ten is full, as a player passing them would) and one generation step of that run.
#include "engine/core/GameObject.h"
#include "game/app/GameRuntime.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformManager.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>

namespace
{

std::unique_ptr<GameRuntime> Boot()
{
    RuntimeOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "swarmline-bench-content").string();
    options.headless = true;
    options.seed = 3;
    auto runtime = std::make_unique<GameRuntime>(options);
    runtime->Boot();
    for (int f = 0; f < 2000 && !GameManager::isInitLoadComplete(); ++f)
    {
        runtime->Step();
    }
    PlatformManager::Instance()->m_fallbackPlatformData.prefabs = {{{"EnvBlock", "PlatformStraight"}, 100}};
    return runtime;
}

LevelMap FortyPlatforms()
{
    LevelMap map;
    const char* names[] = {"PlatformStraight", "PlatformCurveLeft", "PlatformGates", "PlatformCurveRight"};
    for (int i = 0; i < 39; ++i)
    {
        map.platforms.push_back({names[i % 4], PlatformType::Normal});
    }
    return map;
}

/// One step; when the queue is full the oldest platform goes back to the pool first.
void Step(EnvironmentManager& env)
{
    if (env.QueueFull())
    {
        engine::GameObject* oldest = env.Queue().front().Get();
        env.ReturnEnvBlock(oldest);
        ObjectPool::Instance()->ReturnItemToPool(oldest);
    }
    env.DecideAndGenerateNextBlock();
}

void ReturnAll(EnvironmentManager& env)
{
    while (!env.Queue().empty())
    {
        engine::GameObject* oldest = env.Queue().front().Get();
        env.ReturnEnvBlock(oldest);
        ObjectPool::Instance()->ReturnItemToPool(oldest);
    }
    env.EndGame(true);
}

void BM_BuildRun40(benchmark::State& state)
{
    auto runtime = Boot();
    EnvironmentManager& env = *EnvironmentManager::Instance();
    const LevelMap map = FortyPlatforms();
    double totalMs = 0.0;
    for (auto _ : state)
    {
        env.SetLevelMap(&map);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 40; ++i)
        {
            Step(env);
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (env.TotalBlkCount() != 40)
        {
            state.SkipWithError("the run did not reach 40 platforms");
            break;
        }
        ReturnAll(env);
    }
    state.counters["ms_per_run"] = totalMs / static_cast<double>(state.iterations());
    runtime->Shutdown();
}

void BM_GenerationStep(benchmark::State& state)
{
    auto runtime = Boot();
    EnvironmentManager& env = *EnvironmentManager::Instance();
    const LevelMap map = FortyPlatforms();
    env.SetLevelMap(&map);
    double totalMs = 0.0;
    for (auto _ : state)
    {
        if (env.TotalBlkCount() >= 39) // a fresh run before the map runs out into the finish
        {
            ReturnAll(env);
            env.SetLevelMap(&map);
        }
        const auto t0 = std::chrono::steady_clock::now();
        Step(env);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        totalMs += s * 1000.0;
        state.SetIterationTime(s);
    }
    state.counters["ms_per_step"] = totalMs / static_cast<double>(state.iterations());
    runtime->Shutdown();
}

} // namespace

BENCHMARK(BM_BuildRun40)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationStep)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
