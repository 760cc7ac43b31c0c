// A follower frame along a built run of 40 platforms (straight, curved and gate platforms end to
// end): the spline follower's step and its helper's, hops to the next platform included, for one
// follower and for a crowd of 24. Counts heap allocations in those frames (operator new is
// replaced, so this is a program of its own): the target is none at all.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/app/GameRuntime.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineFollowerHelper.h"
#include "game/content/SplineHelper.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"
#include "tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

constexpr int kPlatforms = 40;

std::unique_ptr<GameRuntime> Boot()
{
    RuntimeOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "swarmline-bench-content-follower").string();
    options.headless = true;
    options.seed = 3;
    auto runtime = std::make_unique<GameRuntime>(options);
    runtime->Boot();
    for (int f = 0; f < 2000 && !GameManager::isInitLoadComplete(); ++f)
    {
        runtime->Step();
    }
    return runtime;
}

/// 40 pooled platforms registered end to end; returns the first.
PlatformV2* BuildRun()
{
    EnvironmentManager& env = *EnvironmentManager::Instance();
    env.EndGame(true);
    const char* names[] = {"PlatformStraight", "PlatformCurveLeft", "PlatformGates", "PlatformCurveRight"};
    PlatformV2* first = nullptr;
    PlatformV2* prev = nullptr;
    for (int i = 0; i < kPlatforms; ++i)
    {
        engine::GameObject* obj = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, names[i % 4]);
        auto* platform = obj != nullptr ? obj->GetComponent<PlatformV2>() : nullptr;
        if (platform == nullptr)
        {
            return nullptr;
        }
        obj->GetTransform().SetParent(&env.GetGameObject().GetTransform());
        env.InitPlatformForStaticLevels(*platform, PlatformType::Normal, prev, false);
        first = first != nullptr ? first : platform;
        prev = platform;
    }
    return first;
}

void BM_FollowerFrame(benchmark::State& state)
{
    auto runtime = Boot();
    PlatformV2* first = BuildRun();
    if (first == nullptr)
    {
        state.SkipWithError("the run could not be built");
        return;
    }
    std::vector<SplineFollowerHelper*> crowd;
    for (int i = 0; i < state.range(0); ++i)
    {
        auto* f = engine::GameObject::Create("Follower")->AddComponent<SplineFollowerHelper>();
        crowd.push_back(f);
    }
    auto restart = [&]
    {
        for (std::size_t i = 0; i < crowd.size(); ++i)
        {
            crowd[i]->Init(first->GetMainSpline());
            crowd[i]->SetRawOffset({static_cast<float>(i % 5) - 2.0f, 0.0f, 0.0f});
            crowd[i]->SetDistance(0.5f * static_cast<float>(i / 5));
            crowd[i]->StartFollow(12.0f, false);
        }
    };
    restart();
    runtime->Step(); // the frame time the followers step by: 1/60 s
    long allocations = 0;
    long frames = 0;
    for (auto _ : state)
    {
        if (crowd.front()->GetPercent() >= 1.0 && crowd.front()->CurrentPlatform()->GetNextSpline() == nullptr)
        {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const long before = testing_support::AllocationCount();
        for (SplineFollowerHelper* f : crowd)
        {
            f->Follower()->Update();
            f->Update();
        }
        allocations += testing_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    if (allocations != 0)
    {
        state.SkipWithError("the followers allocated while running");
    }
    runtime->Shutdown();
}

} // namespace

// 40 platforms of about 80 units at 12 units a second: 16,000 frames run the whole chain once.
BENCHMARK(BM_FollowerFrame)->Arg(1)->Arg(24)->Iterations(20000)->Unit(benchmark::kMicrosecond);
