// Render submission for crowds of animated stick figures, of the sizes given by --sizes (default
// 100 to 10,000; see bench/support/BenchSizes.h):
//  BM_BatchSubmission  the renderer's CPU work per frame without a GPU: walking every mesh
//                      renderer, reading its world matrix and grouping it into instanced batches;
//                      each figure's bones take the pose its poser left for them as they are read.
//  BM_BatchGatherOnly  the same with the world matrices already up to date: the renderer's own
//                      share, without the transforms' recomputation.
//  BM_GlRenderFrame    one whole OpenGL frame on the offscreen window (llvmpipe here, so the
//                      "GPU" is the CPU too); counters give draw calls and the main thread's CPU
//                      time inside the renderer (submit_cpu_ms).
// Figures walk (their joints move every frame) so matrices are recomputed as in play.
#include "bench/support/BenchSizes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/StickmanLook.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace
{
struct BenchScene
{
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

BenchScene MakeScene(int crowd)
{
    BenchScene s;
    EngineSettings settings;
    settings.dataFolder = (std::filesystem::temp_directory_path() / "swarmline-render-bench").string();
    s.engine = std::make_unique<Engine>(settings);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 30, -11});
    cam->GetTransform().SetEulerAngles({55, 0, 0});
    s.camera = cam->AddComponent<Camera>();
    EnvironmentLook::ApplySky(Color(0.3f, 0.6f, 1.0f), Color(0.8f, 0.9f, 1.0f));
    EnvironmentLook::BuildWater(200.0f, -1.4f, Color(0.2f, 0.8f, 0.95f), Color(0.05f, 0.35f, 0.75f));
    EnvironmentLook::BuildPlatform(nullptr, {16, 3, 20}, Color(1, 1, 1), Color(1, 0.6f, 0.3f));
    RandomStream random(1);
    for (int i = 0; i < crowd; ++i)
    {
        GameObject* f = StickmanLook::Build(nullptr, i % 3 ? Color(0.16f, 0.52f, 1.0f) : Color(1.0f, 0.8f, 0.1f));
        f->GetTransform().SetPosition({random.Value() * 14 - 7, 0, random.Value() * 18 - 8});
        f->GetComponent<Animator>()->SetBool("Walk", true);
    }
    return s;
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
} // namespace

static void BM_BatchSubmission(benchmark::State& state)
{
    BenchScene s = MakeScene(static_cast<int>(state.range(0)));
    BatchBuilder builder;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.engine->Step(1.0f / 60.0f); // animate: joints move, matrices go stale
        state.ResumeTiming();
        builder.Build(*s.camera);
        benchmark::DoNotOptimize(builder.Order(false).size());
        benchmark::DoNotOptimize(builder.Order(true).size());
    }
    state.counters["instances"] = static_cast<double>(builder.InstanceCount());
}

static void BM_GlRenderFrame(benchmark::State& state)
{
    BenchScene s = MakeScene(static_cast<int>(state.range(0)));
    WindowSettings ws;
    ws.offscreen = true;
    Window window(ws);
    RendererSettings rs;
    rs.backend = RenderBackendKind::OpenGL;
    if (!window.IsOpen() || Renderer::Install(*s.engine, rs) != RenderBackendKind::OpenGL)
    {
        state.SkipWithError("no OpenGL context on this machine");
        return;
    }
    s.engine->Step(1.0f / 60.0f); // uploads
    double cpuMs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.engine->Step(1.0f / 60.0f); // animates and draws the previous way; not timed
        glFinish();
        state.ResumeTiming();
        double before = ThreadCpuMs();
        Renderer::RenderFrame();
        cpuMs += ThreadCpuMs() - before;
        state.PauseTiming();
        glFinish();
        window.Swap();
        state.ResumeTiming();
    }
    const RenderStats& stats = Renderer::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["submit_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    Renderer::Uninstall();
    s.engine.reset();
}

// BM_BatchSubmission without the transforms' share: the matrices are brought up to date before the
// timed part, so this is the walk over the renderers and the grouping alone.
static void BM_BatchGatherOnly(benchmark::State& state)
{
    BenchScene s = MakeScene(static_cast<int>(state.range(0)));
    BatchBuilder builder;
    float sink = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.engine->Step(1.0f / 60.0f);
        for (MeshRenderer* r : MeshRenderer::All())
        {
            sink += r->GetTransform().LocalToWorld()[3][0];
        }
        state.ResumeTiming();
        builder.Build(*s.camera);
        benchmark::DoNotOptimize(builder.Order(false).size());
        benchmark::DoNotOptimize(builder.Order(true).size());
    }
    benchmark::DoNotOptimize(sink);
    state.counters["instances"] = static_cast<double>(builder.InstanceCount());
}

// The part of BM_BatchSubmission that is the transforms' own work: bringing the world matrices
// of moved joints up to date, as the batch builder does first (one pass through the transforms).
static void BM_WorldMatricesOnly(benchmark::State& state)
{
    BenchScene s = MakeScene(static_cast<int>(state.range(0)));
    float sink = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.engine->Step(1.0f / 60.0f);
        state.ResumeTiming();
        Transform::RefreshWorldMatrices();
    }
    for (MeshRenderer* r : MeshRenderer::All())
    {
        sink += r->GetTransform().LocalToWorld()[3][0];
    }
    benchmark::DoNotOptimize(sink);
}

int main(int argc, char** argv)
{
    const bench::BenchSizes sizes = bench::TakeSizes(argc, argv);
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_BatchSubmission", BM_BatchSubmission)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_BatchGatherOnly", BM_BatchGatherOnly)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_WorldMatricesOnly", BM_WorldMatricesOnly)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    for (int n : sizes.sizes)
    {
        benchmark::RegisterBenchmark("BM_GlRenderFrame", BM_GlRenderFrame)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return bench::RunBenchmarks(argc, argv);
}
