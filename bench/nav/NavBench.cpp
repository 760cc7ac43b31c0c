// Navigation figures: building the combined mesh for a level, and the crowd update for agents
// walking to one destination (crowd sizes from --sizes, default 100 to 10,000; worker threads from
// --threads, default 1 and 4; see bench/support/BenchSizes.h), beside the bare DetourCrowd update
// for the same agents on the same mesh with the same settings (also run inside each engine
// iteration, so that the ratio `vs_bare` compares the two under the same machine load). The start
// platform grows with the crowd so that every crowd starts in the same spacing.
#include "bench/support/BenchSizes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "tests/engine/nav/NavTestScenes.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
using namespace engine;
using namespace engine::test;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 180; // the bare crowd's path queue serves 8 agents a frame
constexpr int kMeasuredFrames = 120;
const Vector3 kDestination(0, 0, 170);

std::unique_ptr<Engine> MakeEngine()
{
    EngineSettings settings;
    settings.dataFolder = (std::filesystem::temp_directory_path() / "swarmline-bench-nav").string();
    return std::make_unique<Engine>(settings);
}

void BM_NavBuildLevel(benchmark::State& state)
{
    auto engine = MakeEngine();
    NavMeshWorld& world = NavMeshWorld::Install(*engine);
    const std::vector<NavMeshSurface*> surfaces = MakeLevel();
    for (auto _ : state)
    {
        for (NavMeshSurface* s : surfaces)
        {
            s->BuildNavMesh();
        }
        world.Rebuild();
    }
    state.counters["polygons"] = world.PolygonCount();
}
BENCHMARK(BM_NavBuildLevel)->Unit(benchmark::kMillisecond);

/// Agents start in rows 1.1 apart on a square start platform that holds `n` of them (40 wide at least).
int StartColumns(int n) { return std::max(35, int(std::ceil(std::sqrt(double(n))))); }

float StartPlatformSize(int n) { return std::max(40.0f, 1.1f * float(StartColumns(n)) + 2.0f); }

/// The crowd scene: the start platform, a drawn path 3.5 wide and 170 long, an end platform.
std::vector<NavMeshSurface*> MakeCrowdScene(int n)
{
    return {MakePlatform("Start", {0, 0, 0}, StartPlatformSize(n)), MakePlatform("End", kDestination, 20.0f),
            MakePath(Stroke({0, 0, 0}, kDestination, 200, 8.0f))};
}

Vector3 AgentStart(int i, int n)
{
    const int columns = StartColumns(n);
    const float corner = -19.0f - 0.55f * float(columns - 35); // centred on the platform
    return {corner + 1.1f * float(i % columns), 0.0f, corner + 1.1f * float(i / columns)};
}

struct CrowdDeleter
{
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct NavDeleter
{
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter
{
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The same agents with the same parameters on a mesh built from the same triangles, driven by a
// dtCrowd alone: the usual request-a-move-target path (through the crowd's path queue). Returns the
// milliseconds per measured frame, or a negative number when the mesh cannot be built.
double RunBareDetour(int n)
{
    auto engine = MakeEngine();
    NavMeshWorld& world = NavMeshWorld::Install(*engine);
    NavGeometry geometry;
    for (NavMeshSurface* s : MakeCrowdScene(n))
    {
        s->BuildNavMesh();
        const TriangleMesh m = s->CollectedGeometry();
        NavGeometry part;
        for (const Vector3& p : m.positions)
        {
            part.vertices.insert(part.vertices.end(), {p.x, p.y, p.z});
        }
        part.triangles.assign(m.indices.begin(), m.indices.end());
        geometry.Append(part);
    }
    NavMeshData data;
    std::string error;
    if (!BuildNavMeshData(geometry, world.GetSettings(), data, error))
    {
        return -1.0;
    }
    std::unique_ptr<dtNavMesh, NavDeleter> nav(dtAllocNavMesh());
    nav->init(data.data, data.size, DT_TILE_FREE_DATA);
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    query->init(nav.get(), 4096);
    int capacity = 256;
    while (capacity < n)
    {
        capacity *= 2;
    }
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    crowd->init(capacity, 0.6f, nav.get());
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &oa);
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = 0.5f * 12.0f;
    p.pathOptimizationRange = 0.5f * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    const float ext[3] = {2, 4, 2};
    dtQueryFilter filter;
    float target[3];
    dtPolyRef targetRef = 0;
    query->findNearestPoly(&kDestination.x, ext, &filter, &targetRef, target);
    for (int i = 0; i < n; ++i)
    {
        const Vector3 at = AgentStart(i, n);
        float pos[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&at.x, ext, &filter, &ref, pos);
        const int idx = crowd->addAgent(pos, &p);
        crowd->requestMoveTarget(idx, targetRef, target);
    }
    for (int f = 0; f < kWarmupFrames; ++f)
    {
        crowd->update(kDt, nullptr);
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kMeasuredFrames; ++f)
    {
        crowd->update(kDt, nullptr);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kMeasuredFrames;
}

void BM_CrowdUpdateEngine(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int interval = int(state.range(1));
    const int threads = int(state.range(2));
    double totalMs = 0.0, crowdMs = 0.0, bareMs = 0.0;
    long frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto engine = MakeEngine();
        NavMeshWorld& world = NavMeshWorld::Install(*engine);
        world.SetCrowdUpdateInterval(interval);
        world.SetCrowdThreads(threads);
        for (NavMeshSurface* s : MakeCrowdScene(n))
        {
            s->BuildNavMesh();
        }
        world.Rebuild();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < n; ++i)
        {
            GameObject* go = GameObject::Create("Character");
            go->GetTransform().SetPosition(AgentStart(i, n));
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
        for (NavMeshAgent* a : agents)
        {
            a->SetDestination(kDestination);
        }
        for (int f = 0; f < kWarmupFrames; ++f)
        {
            world.Step(kDt);
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kMeasuredFrames; ++f)
        {
            world.Step(kDt);
            crowdMs += world.LastCrowdUpdateMs();
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames += kMeasuredFrames;
        state.PauseTiming();
        engine.reset();
        if (interval == 1)
        {
            // The bare crowd for the same agents, right after, so both see the same machine load.
            bareMs += RunBareDetour(n) * kMeasuredFrames;
        }
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = totalMs / double(frames);
    state.counters["crowd_ms_per_frame"] = crowdMs / double(frames);
    if (interval == 1)
    {
        state.counters["bare_ms_per_frame"] = bareMs / double(frames);
        state.counters["vs_bare"] = totalMs / bareMs; // our whole step over the bare dtCrowd update
    }
}
void BM_CrowdUpdateBareDetour(benchmark::State& state)
{
    double totalMs = 0.0;
    long runs = 0;
    for (auto _ : state)
    {
        const double ms = RunBareDetour(int(state.range(0)));
        if (ms < 0.0)
        {
            state.SkipWithError("the navigation mesh cannot be built");
            return;
        }
        totalMs += ms;
        ++runs;
    }
    state.counters["ms_per_frame"] = totalMs / double(runs);
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchSizes sizes = bench::TakeSizes(argc, argv);
    // Arguments: agents, frames per crowd update (1 = every frame; 2 = a 30 Hz crowd at 60 frames/s),
    // threads of the crowd update.
    for (int n : sizes.sizes)
    {
        for (int threads : sizes.threads)
        {
            benchmark::RegisterBenchmark("BM_CrowdUpdateEngine", BM_CrowdUpdateEngine)
                ->Args({n, 1, threads})
                ->ArgNames({"agents", "interval", "threads"})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    benchmark::RegisterBenchmark("BM_CrowdUpdateEngine", BM_CrowdUpdateEngine)
        ->Args({1000, 2, 1})
        ->ArgNames({"agents", "interval", "threads"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_CrowdUpdateBareDetour", BM_CrowdUpdateBareDetour)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return bench::RunBenchmarks(argc, argv);
}
