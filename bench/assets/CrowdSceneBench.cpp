// The crowd demo's simulation frame: one engine step of the demo scene (director steering,
// animated figures, effects; no renderer) for crowds of the sizes given by --sizes (default 100 to
// 10,000). "Demo" is the scene as the demo builds it, a fixed area whatever the crowd; "Fitted"
// grows the area with the crowd so that every size walks at the same density. Counters:
// ms_per_frame and us_per_character.
#include "bench/support/BenchSizes.h"
#include "engine/core/Engine.h"
#include "game/assets/demo/DemoCrowd.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace
{
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120; // walkers spread out and settle into walking and resting

void CrowdSceneFrame(benchmark::State& state, int crowd, bool fitted)
{
    EngineSettings settings;
    settings.dataFolder = (std::filesystem::temp_directory_path() / "swarmline-bench-crowd-scene").string();
    settings.seed = 1;
    auto engine = std::make_unique<Engine>(settings);
    BuildDemoCrowdScene(crowd, 1, fitted ? DemoArea::FitCrowd : DemoArea::Fixed);
    for (int f = 0; f < kWarmupFrames; ++f)
    {
        engine->Step(kDt);
    }
    double totalMs = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        engine->Step(kDt);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["ms_per_frame"] = ms;
    state.counters["us_per_character"] = ms * 1000.0 / crowd;
    engine.reset();
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchSizes sizes = bench::TakeSizes(argc, argv);
    for (const char* area : {"Demo", "Fitted"})
    {
        for (int n : sizes.sizes)
        {
            const bool fitted = std::string(area) == "Fitted";
            benchmark::RegisterBenchmark(("BM_CrowdSceneFrame" + std::string(area) + "/" + std::to_string(n)).c_str(),
                                         [n, fitted](benchmark::State& s) { CrowdSceneFrame(s, n, fitted); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
        }
    }
    return bench::RunBenchmarks(argc, argv);
}
