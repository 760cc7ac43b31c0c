// Taking an instance from the object pool and giving it back, as the game does for every
// character, pickup and effect. Runs on a headless engine with a pool of 100 instances.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/TweenService.h"
#include "game/framework/ObjectPool.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace engine;

static void BM_PoolTakeAndReturn(benchmark::State& state)
{
    EngineSettings settings;
    settings.dataFolder = (std::filesystem::temp_directory_path() / "swarmline-bench-pool").string();
    Engine engine(settings);
    TweenService tweens(engine);
    Resources::RegisterPrefab("Bench/Coin",
                              [](GameObject& root)
                              {
                                  root.SetTag("Pickup");
                                  root.AddComponent<PoolItem>()->minCount = 100;
                                  GameObject::Create("Mesh", &root.GetTransform());
                              });
    GameObject* go = GameObject::Create("ObjectPool");
    auto* pool = go->AddComponent<ObjectPool>();
    pool->AddAsset("Bench/Coin");
    bool ready = false;
    pool->Init([&] { ready = true; });
    while (!ready)
    {
        engine.Step(1.0f / 60.0f);
    }
    const std::string tag = "Pickup", name = "Coin";
    for (auto _ : state)
    {
        GameObject* coin = pool->GetItemFromPool(tag, name);
        pool->ReturnItemToPool(coin);
        benchmark::DoNotOptimize(coin);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolTakeAndReturn);
