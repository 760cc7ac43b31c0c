// Play figures on the real game: one whole simulation frame (every engine phase but drawing) of a
// level with crowds of the sizes given by --sizes (default 100 to 10,000; see
// bench/support/BenchSizes.h) walking the drawn road through gates towards
// the rocket (BM_LevelFrameBusy: the same with ten moving obstacles and fifty pickups beside the
// road; BM_LevelFrameBusyTaken: with the pickups in the crowd's way, taken with their effects) with the crowd's
// navigation on each thread count of --threads (default 1 and 4), and the navigation rebuild after the stroke on the
// largest designed level. The runtime is headless, exactly as `swarmline --headless` runs.
#include "bench/support/BenchSizes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameRuntime.h"
#include "game/assets/prefabs/LevelAssets.h"
#include "game/assets/prefabs/LevelFromFile.h"
#include "game/assets/prefabs/PickupPrefabs.h"
#include "game/content/LevelFileReader.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/GameTags.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"
#include "game/session/ScoringSystem.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
using namespace engine;

constexpr float kDt = GameRuntime::kHeadlessFrameSeconds;
constexpr float kRoadLength = 400.0f;

std::string TempData(const char* name)
{
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

/// Characters stand 0.75 apart in rows of this many on the start platform.
int StartColumns(int crowd) { return std::max(70, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crowd))))); }

/// The start platform's side: 60, or wider so that the crowd's rows fit with 5 to spare each side.
float StartSide(int crowd) { return std::max(60.0f, 0.75f * static_cast<float>(StartColumns(crowd)) + 10.0f); }

/// A long level for a big crowd: a wide start platform, a road 400 long with a gate every 40
/// units (each adds nothing, so the crowd stays the measured size) and the rocket at the end.
/// `busy` adds ten moving obstacles and fifty pickups beside the road (out of the crowd's way);
/// `onRoad` lays the pickups in the crowd's way instead, just ahead of it, so they are taken (with
/// their effects) while the frame is measured.
void AddBenchLevel(float startSide, bool busy, bool onRoad = false)
{
    LevelAssets::Catalog().clear();
    LevelAssets::Catalog().push_back(
        {1, [startSide, busy, onRoad](GameObject& root)
         {
             LevelAssets::MakeLevelRoot(root, 1, {0, 0, 0}, {0, 0, kRoadLength + 1}, 0, "");
             Transform& t = root.GetTransform();
             LevelAssets::AddPlatform(t, ConnectablePlatformType::Start, {0, 0, 0}, startSide, startSide, 1, 0);
             LevelAssets::AddPlatform(t, ConnectablePlatformType::End, {0, 0, kRoadLength}, 20, 20, 1, 0);
             for (float z = 40; z < kRoadLength - 20; z += 40)
             {
                 LevelAssets::AddGate(t, GateType::Addition, 0, {0, 0, z}, 10, 0);
             }
             for (int i = 0; busy && i < 10; ++i)
             {
                 TransformManipulatorSettings motion;
                 motion._type = i % 2 ? ManipulationType::Rotate : ManipulationType::Move;
                 motion._axis = i % 2 ? OnAxis::Y : OnAxis::Z;
                 GameObject* o = LevelAssets::AddObstacle(t, false, {i % 2 ? 12.0f : -12.0f, 0.75f, 40.0f + i * 30.0f},
                                                          {4, 1.5f, 1}, 0);
                 LevelAssets::AddMotion(*o, motion);
             }
             for (int i = 0; busy && i < 50; ++i)
             {
                 const Vector3 at = onRoad ? Vector3(static_cast<float>(i % 5 - 2) * 2.0f, 0.75f, -8.0f + i * 0.5f)
                                           : Vector3(i % 2 ? 9.0f : -9.0f, 0.75f, 35.0f + i * 6.0f);
                 PickupPrefabs::Place(t, i % 2 ? PickupType::Cash : PickupType::Gem, 1, at, i % 2 != 0);
             }
         }});
}

/// The road as the path drawing leaves it: a spline with its mesh and surface, registered.
void LayRoad()
{
    GameObject* path = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, "SplinePath");
    auto* spline = path->GetComponent<Spline>();
    int i = 0;
    for (float z = 0; z <= kRoadLength; z += 2.0f, ++i)
    {
        spline->SetPoint(i, SplinePoint(Vector3(0, 0, z)), SplineSpace::World);
        spline->SetPointSize(i, 12.0f); // a wide road so thousands can walk it side by side
    }
    path->GetComponent<SplineMesh>()->GetChannel(0).SetCount(i / PlayerController::pathLodInterval + 1);
    PathManager::Instance()->RegisterNavMesh(path->GetComponent<NavMeshSurface>());
}

void BM_LevelFrame(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    const bool busy = state.range(1) != 0;
    const bool onRoad = state.range(1) == 2;
    const int threads = static_cast<int>(state.range(2));
    RuntimeOptions options;
    options.dataDir = TempData("swarmline-bench-play");
    options.headless = true;
    options.seed = 7;
    options.loadLevels = false;
    GameRuntime runtime(options);
    AddBenchLevel(StartSide(crowd), busy, onRoad);
    runtime.Boot();
    NavMeshWorld::Current()->SetCrowdThreads(threads);
    for (int f = 0; f < 2000 && !AutoPlayer::MainLevelReady(); ++f)
    {
        runtime.Step(kDt);
    }
    PathManager* pm = PathManager::Instance();
    pm->DeleteCharacters(0);
    const int cols = StartColumns(crowd);
    const float firstRow = 5.0f - StartSide(crowd) * 0.5f;
    for (int i = pm->CrowdCount(); i < crowd; ++i) // a grid on the start platform, 0.75 apart
    {
        pm->SpawnCharacter({(i % cols - cols / 2) * 0.75f, 0, firstRow + (i / cols) * 0.75f}, false, Vector3(0));
    }
    GameManager::Instance()->StartGame();
    LayRoad();
    const Vector3 target(0, 0, kRoadLength);
    pm->Destination(target);
    pm->RebuildNavMeshes([target] { PlayerController::onDesitnationSet.Raise(target); });
    for (int f = 0; f < 150; ++f) // the rebuild, then the crowd gets going
    {
        runtime.Step(kDt);
    }
    double total = 0.0;
    double neighbours = 0.0; // summed over the frames
    double crowdMs = 0.0;    // the crowd's own update, summed over the frames
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.Step(kDt);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        state.SetIterationTime(ms / 1000.0);
        neighbours += NavMeshWorld::Current()->CrowdMeanNeighbours();
        crowdMs += NavMeshWorld::Current()->LastCrowdUpdateMs();
    }
    state.counters["characters"] = pm->CrowdCount();
    // How tightly the crowd walked: the steering's cost per character follows it.
    state.counters["neighbours"] = neighbours / static_cast<double>(state.iterations());
    // The crowd's steering alone (the rest of the navigation step writes the agents back).
    state.counters["crowd_ms"] = crowdMs / static_cast<double>(state.iterations());
    if (onRoad)
    {
        state.counters["score"] = ScoringSystem::Instance()->GetSessionScore();
    }
    state.counters["us_per_character"] = total * 1000.0 / static_cast<double>(state.iterations()) / pm->CrowdCount();
    runtime.Shutdown();
}

/// The rebuild after the stroke on the largest designed level: every surface built and combined.
void BM_NavRebuildAfterStroke(benchmark::State& state)
{
    auto folder = LevelFileReader::ReadLevelFolder(SWARMLINE_ASSETS "/levels");
    if (!folder)
    {
        state.SkipWithError(folder.ErrorMessage().c_str());
        return;
    }
    const LevelDefinition* largest = &folder.Value().levels.front();
    for (const LevelDefinition& l : folder.Value().levels)
    {
        if (l.platforms.size() + l.gates.size() + l.obstacles.size() >
            largest->platforms.size() + largest->gates.size() + largest->obstacles.size())
        {
            largest = &l;
        }
    }
    RuntimeOptions options;
    options.dataDir = TempData("swarmline-bench-rebuild");
    options.headless = true;
    options.loadLevels = false;
    GameRuntime runtime(options);
    LevelAssets::Catalog().clear();
    LevelFromFile::AddToCatalog(*largest);
    runtime.Boot();
    for (int f = 0; f < 2000 && !AutoPlayer::MainLevelReady(); ++f)
    {
        runtime.Step(kDt);
    }
    // The route drawn as the finger draws it: a point every 0.5 units.
    GameObject* path = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, "SplinePath");
    auto* spline = path->GetComponent<Spline>();
    int n = 0;
    for (std::size_t i = 0; i + 1 < largest->route.size(); ++i)
    {
        const LevelPoint a = largest->route[i], b = largest->route[i + 1];
        const float len = std::hypot(b.x - a.x, b.z - a.z);
        for (float d = 0; d < len; d += 0.5f, ++n)
        {
            const float t = d / len;
            spline->SetPoint(n, SplinePoint(Vector3(a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t)),
                             SplineSpace::World);
            spline->SetPointSize(n, PlayerController::pathWidth);
        }
    }
    path->GetComponent<SplineMesh>()->GetChannel(0).SetCount(n / PlayerController::pathLodInterval + 1);
    PathManager::Instance()->RegisterNavMesh(path->GetComponent<NavMeshSurface>());
    for (auto _ : state)
    {
        for (const auto& surface : PathManager::Instance()->navMeshes)
        {
            surface->BuildNavMesh();
        }
        NavMeshWorld::Current()->Rebuild();
    }
    state.counters["road_points"] = n;
    state.counters["surfaces"] = static_cast<double>(PathManager::Instance()->navMeshes.size());
    state.SetLabel(largest->file.substr(largest->file.find_last_of('/') + 1));
    runtime.Shutdown();
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchSizes sizes = bench::TakeSizes(argc, argv);
    for (int t : sizes.threads)
    {
        for (int n : sizes.sizes)
        {
            benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)
                ->Args({n, 0, t})
                ->Iterations(300)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            // The same with ten moving obstacles and fifty pickups beside the road.
            benchmark::RegisterBenchmark("BM_LevelFrameBusy", BM_LevelFrame)
                ->Args({n, 1, t})
                ->Iterations(300)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            // The same with the fifty pickups in the crowd's way: taken, with their effects.
            benchmark::RegisterBenchmark("BM_LevelFrameBusyTaken", BM_LevelFrame)
                ->Args({n, 2, t})
                ->Iterations(300)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_NavRebuildAfterStroke", BM_NavRebuildAfterStroke)->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
