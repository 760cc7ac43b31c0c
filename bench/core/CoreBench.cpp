// Per-frame costs of the engine core: Update dispatch, resuming waiting routines, stepping
// tweens, raising an event, looking components up by type, a pool-style take and return of an
// object, and the handle slots' churn (a tween made and killed, a routine started and stopped, a
// reference followed). Each reports the time per item as "per_item".
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace
{

constexpr int kCount = 10000;

/// An engine in a scratch folder for one benchmark.
struct BenchEngine
{
    BenchEngine() : dir(std::filesystem::temp_directory_path() / ("swarmline-bench-" + std::to_string(::getpid())))
    {
        EngineSettings settings;
        settings.dataFolder = dir.string();
        engine = std::make_unique<Engine>(settings);
    }
    ~BenchEngine()
    {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

void PerItem(benchmark::State& state, double items)
{
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

class Spinner : public Component
{
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Host : public Component
{
};

void BM_UpdateDispatch(benchmark::State& state)
{
    BenchEngine bench;
    for (int i = 0; i < kCount; ++i)
    {
        GameObject::Create("Spinner")->AddComponent<Spinner>();
    }
    bench.engine->Step(1.0f / 60.0f); // Start, and drop everything that does not update
    Lifecycle& lifecycle = Lifecycle::Current();
    for (auto _ : state)
    {
        lifecycle.RunUpdates();
    }
    PerItem(state, kCount);
}
BENCHMARK(BM_UpdateDispatch);

Routine WaitEveryFrame()
{
    for (;;)
    {
        co_await NextFrame{};
    }
}

void BM_ResumeWaitingRoutines(benchmark::State& state)
{
    BenchEngine bench;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    for (int i = 0; i < kCount; ++i)
    {
        host->StartRoutine(WaitEveryFrame());
    }
    RoutineScheduler& routines = bench.engine->Routines();
    std::uint64_t frame = 1;
    for (auto _ : state)
    {
        routines.ResumeFramePhase(++frame, 0.0, 0.0);
    }
    PerItem(state, kCount);
}
BENCHMARK(BM_ResumeWaitingRoutines);

void BM_StepTweens(benchmark::State& state)
{
    BenchEngine bench;
    TweenService tweens(*bench.engine);
    std::vector<float> values(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        Tweens::Value(0.0f, 1.0f, 1.0f, [&values, i](float v) { values[static_cast<std::size_t>(i)] = v; })
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
    {
        tweens.Step(1.0f / 60.0f, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(values.data());
    PerItem(state, kCount);
}
BENCHMARK(BM_StepTweens);

void BM_RaiseEventWith100Handlers(benchmark::State& state)
{
    BenchEngine bench;
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < 100; ++i)
    {
        event.Subscribe([&sum](int n) { sum += n; });
    }
    for (auto _ : state)
    {
        event.Raise(1);
    }
    benchmark::DoNotOptimize(sum);
    PerItem(state, 100);
}
BENCHMARK(BM_RaiseEventWith100Handlers);

// A crowd of N members each holding a subscription, all leaving (as a level's characters go back
// to the pool at its end): the time per member to subscribe and unsubscribe again.
void BM_EventCrowdLeaves(benchmark::State& state)
{
    BenchEngine bench;
    const auto n = static_cast<std::size_t>(state.range(0));
    Event<int> event;
    std::vector<SubscriptionId> ids(n);
    int sum = 0;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            ids[i] = event.Subscribe([&sum](int k) { sum += k; });
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            event.Unsubscribe(ids[(i * 7919) % n]); // in no particular order
        }
    }
    benchmark::DoNotOptimize(sum);
    PerItem(state, static_cast<int>(n));
}
BENCHMARK(BM_EventCrowdLeaves)->Arg(1000)->Arg(10000);

class Probe1 : public Component
{
};
class Probe2 : public Component
{
};
class Probe3 : public Component
{
};
class Absent : public Component
{
};

/// GetComponent on an object of a transform and three components: one present type (the last)
/// and one absent type (every component compared), as the interface pass asks for each widget.
void BM_GetComponent(benchmark::State& state)
{
    BenchEngine bench;
    GameObject* go = GameObject::Create("Widget");
    go->AddComponent<Probe1>();
    go->AddComponent<Probe2>();
    go->AddComponent<Probe3>();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(go->GetComponent<Probe3>());
        benchmark::DoNotOptimize(go->GetComponent<Absent>());
    }
    PerItem(state, 2);
}
BENCHMARK(BM_GetComponent);

/// A pooled item as the game's pools hold them: a root with two components and two children.
void BM_PoolTakeAndReturn(benchmark::State& state)
{
    BenchEngine bench;
    Transform& poolRoot = GameObject::Create("Pool")->GetTransform();
    Transform& world = GameObject::Create("World")->GetTransform();
    std::vector<GameObject*> items;
    for (int i = 0; i < 100; ++i)
    {
        GameObject* item = GameObject::Create("Character", &poolRoot);
        item->AddComponent<Spinner>();
        item->AddComponent<Host>();
        GameObject::Create("Body", &item->GetTransform())->AddComponent<Host>();
        GameObject::Create("Hat", &item->GetTransform());
        item->SetActive(false);
        items.push_back(item);
    }
    bench.engine->Step(1.0f / 60.0f);
    std::size_t next = 0;
    for (auto _ : state)
    {
        GameObject* item = items[next];
        next = (next + 1) % items.size();
        item->GetTransform().SetParent(&world, false); // take
        item->SetActive(true);
        item->SetActive(false); // return
        item->GetTransform().SetParent(&poolRoot, false);
    }
    PerItem(state, 1);
}
BENCHMARK(BM_PoolTakeAndReturn);

/// A tween made and killed at once, as the interface does for every short animation: the slot
/// taken, configured, ended and handed back by the next step's compaction.
void BM_TweenCreateAndKill(benchmark::State& state)
{
    BenchEngine bench;
    TweenService tweens(*bench.engine);
    float value = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            Tweens::Value(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::OutQuad).Kill();
        }
        tweens.Step(1.0f / 60.0f, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(value);
    PerItem(state, 100);
}
BENCHMARK(BM_TweenCreateAndKill);

/// A routine started on a component and stopped by its handle while it waits.
void BM_RoutineStartAndStop(benchmark::State& state)
{
    BenchEngine bench;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    for (auto _ : state)
    {
        RoutineHandle handle = host->StartRoutine(WaitEveryFrame());
        host->StopRoutine(handle);
    }
    PerItem(state, 1);
}
BENCHMARK(BM_RoutineStartAndStop);

/// Following 1,000 generational references to live objects, as components do every frame.
void BM_RefGet(benchmark::State& state)
{
    BenchEngine bench;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 1000; ++i)
    {
        refs.emplace_back(GameObject::Create("Target"));
    }
    for (auto _ : state)
    {
        for (const Ref<GameObject>& ref : refs)
        {
            benchmark::DoNotOptimize(ref.Get());
        }
    }
    PerItem(state, 1000);
}
BENCHMARK(BM_RefGet);

} // namespace
