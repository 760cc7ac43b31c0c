// Physics figures: trigger detection for many moving bodies against many triggers (crowd sizes from
// --sizes, see bench/support/BenchSizes.h), ray casts, and the frame in which a whole crowd of
// bodies is destroyed (a level ending).
#include "bench/support/BenchSizes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace
{
using namespace engine;

/// The trigger callbacks of a run folded in the order they came (which trigger, entered or left,
/// by which body), so that two versions can be compared on more than the count of enters.
std::uint64_t g_eventOrder = 0;

/// Counts trigger enters so the work cannot be optimised away, and folds every callback into
/// g_eventOrder.
class Counter : public Component
{
public:
    void OnTriggerEnter(Collider& other) override
    {
        ++enters;
        Fold(other, 1);
    }
    void OnTriggerExit(Collider& other) override { Fold(other, 2); }
    int enters = 0;
    int index = 0;

private:
    void Fold(const Collider& other, std::uint64_t kind)
    {
        const std::uint64_t body = std::hash<std::string>{}(other.GetGameObject().GetName());
        g_eventOrder = (g_eventOrder * 1000003u) ^ (body + kind + 4u * std::uint64_t(index));
    }
};

std::unique_ptr<Engine> MakeEngine()
{
    EngineSettings settings;
    settings.dataFolder = (std::filesystem::temp_directory_path() / "swarmline-bench-physics").string();
    return std::make_unique<Engine>(settings);
}

/// How the bodies of a trigger run are made.
enum class BodyKind
{
    Sphere,       ///< a solid sphere with a kinematic rigid body, at the scene's root
    CrowdCapsule, ///< a character as the game makes it: a capsule trigger with a kinematic rigid
                  ///< body, under a level root, on a layer that ignores itself
};

/// The layer of the crowd of capsules.
constexpr int kCrowdLayer = 9;

/// N character-sized kinematic bodies wander over a 200 × 150 field holding 300 trigger boxes
/// (gates, pickups, obstacles). One iteration = one physics step; moving the bodies is not timed.
void TriggerStep(benchmark::State& state, BodyKind kind)
{
    auto engine = MakeEngine();
    PhysicsWorld& world = PhysicsWorld::Install(*engine);
    Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer, kind == BodyKind::CrowdCapsule);
    g_eventOrder = 0;
    std::vector<Counter*> counters;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-100.0f, 100.0f), uz(-75.0f, 75.0f), turn(-0.3f, 0.3f);
    for (int i = 0; i < 300; ++i)
    {
        GameObject* t = GameObject::Create("Trigger");
        t->GetTransform().SetPosition({-95.0f + 10.0f * (i % 20), 1.0f, -70.0f + 10.0f * (i / 20)});
        auto* box = t->AddComponent<BoxCollider>();
        box->SetSize({3, 2, 1});
        box->SetIsTrigger(true);
        counters.push_back(t->AddComponent<Counter>());
        counters.back()->index = i;
    }
    GameObject* level = GameObject::Create("Level");
    struct Walker
    {
        Transform* t;
        float heading;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < int(state.range(0)); ++i)
    {
        const std::string name = "Body" + std::to_string(i);
        GameObject* b =
            kind == BodyKind::Sphere ? GameObject::Create(name) : GameObject::Create(name, &level->GetTransform());
        b->GetTransform().SetPosition({ux(rng), 0.5f, uz(rng)});
        if (kind == BodyKind::Sphere)
        {
            b->AddComponent<SphereCollider>()->SetRadius(0.4f);
        }
        else
        {
            b->SetLayer(kCrowdLayer);
            auto* capsule = b->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.2f);
            capsule->SetHeight(1.7f);
            capsule->SetCenter({0.0f, 0.85f, 0.0f});
            capsule->SetIsTrigger(true);
        }
        b->AddComponent<Rigidbody>()->SetIsKinematic(true);
        walkers.push_back({&b->GetTransform(), ux(rng)});
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (Walker& w : walkers)
        {
            w.heading += turn(rng);
            const Vector3 forward(std::sin(w.heading), 0, std::cos(w.heading));
            Vector3 p = w.t->GetPosition() + forward * 0.06f;
            p.x = std::clamp(p.x, -100.0f, 100.0f);
            p.z = std::clamp(p.z, -75.0f, 75.0f);
            if (kind == BodyKind::Sphere)
            {
                w.t->SetPosition(p);
            }
            else
            {
                w.t->SetPositionAndRotation(p, glm::angleAxis(w.heading, Vec3::Up));
            }
        }
        state.ResumeTiming();
        world.Step(1.0f / 60.0f);
    }
    state.counters["touching"] = double(world.TouchingPairCount());
    int enters = 0;
    for (const Counter* c : counters)
    {
        enters += c->enters;
    }
    state.counters["enters"] = double(enters);
    // The low 48 bits, exact in a double (compare with --benchmark_format=json).
    state.counters["event_order"] = double(g_eventOrder & ((std::uint64_t(1) << 48) - 1));
    Physics::IgnoreLayerCollision(kCrowdLayer, kCrowdLayer, false);
}

void BM_TriggerStep(benchmark::State& state) { TriggerStep(state, BodyKind::Sphere); }
void BM_CrowdTriggerStep(benchmark::State& state) { TriggerStep(state, BodyKind::CrowdCapsule); }

// 10,000 downward ray casts against 50 box colliders (platforms and blocks) per iteration.
void BM_Raycast10k(benchmark::State& state)
{
    auto engine = MakeEngine();
    PhysicsWorld::Install(*engine);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> ux(-50.0f, 50.0f), size(2.0f, 12.0f);
    for (int i = 0; i < 50; ++i)
    {
        GameObject* go = GameObject::Create("Block");
        go->SetLayer(i % 3 == 0 ? 9 : 8);
        go->GetTransform().SetPosition({ux(rng), 0, ux(rng)});
        go->AddComponent<BoxCollider>()->SetSize({size(rng), 1, size(rng)});
    }
    std::vector<Vector3> origins;
    for (int i = 0; i < 10000; ++i)
    {
        origins.push_back({ux(rng), 20.0f, ux(rng)});
    }
    const LayerMask mask = LayerMask::OfLayer(8);
    int hits = 0;
    for (auto _ : state)
    {
        for (const Vector3& o : origins)
        {
            RaycastHit hit;
            hits += Physics::Raycast(o, Vec3::Down, 100.0f, mask, hit);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = double(hits) / double(origins.size() * state.iterations());
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

/// A crowd of N character-sized kinematic bodies (a sphere and a rigid body each, moved the frame
/// before, as a walking crowd is) destroyed at once, as when a level ends: the step that tears
/// them down. Building the crowd is not timed.
void BM_CrowdTearDown(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto engine = MakeEngine();
        PhysicsWorld::Install(*engine);
        std::vector<GameObject*> bodies;
        for (int i = 0; i < crowd; ++i)
        {
            GameObject* go = GameObject::Create("Character");
            go->GetTransform().SetPosition({static_cast<float>(i % 100), 0.5f, static_cast<float>(i / 100)});
            go->AddComponent<SphereCollider>()->SetRadius(0.3f);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            bodies.push_back(go);
        }
        engine->Step(1.0f / 60.0f);
        for (GameObject* go : bodies)
        {
            go->GetTransform().SetPosition(go->GetTransform().GetPosition() + Vector3(0, 0, 0.1f));
        }
        state.ResumeTiming();
        for (GameObject* go : bodies)
        {
            Object::Destroy(go);
        }
        engine->Step(1.0f / 60.0f);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdTearDown)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::BenchSizes sizes = bench::TakeSizes(argc, argv);
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_TriggerStep", BM_TriggerStep)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_CrowdTriggerStep", BM_CrowdTriggerStep)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    // A fixed number of steps, for instruction counts (valgrind --tool=callgrind) and for comparing
    // the enters and their order (event_order) between two versions.
    benchmark::RegisterBenchmark("BM_TriggerStep", BM_TriggerStep)
        ->Arg(1000)
        ->Iterations(600)
        ->Unit(benchmark::kMillisecond);
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_CrowdTriggerStep", BM_CrowdTriggerStep)
            ->Arg(n)
            ->Iterations(600)
            ->Unit(benchmark::kMillisecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
