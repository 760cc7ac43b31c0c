// The interface's per-frame costs on a headless engine (1080×1920): one frame of a screen with
// 200 widgets in grids (images with labels), 50 of them animating or none, laid out and turned
// into the triangles the renderer uploads (the interface pass, kept batch); one frame of the
// in-game display with thirty cash icons in flight and the level bar; and routing one touch
// through 500 buttons.
#include "bench/ui/InGameDisplayScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/UiBatcher.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIComponentAnimator.h"
#include "game/ui/play/UICoinDynamic.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace engine;

namespace
{
struct Runtime
{
    Engine engine;
    TweenService tweens{engine};
    int inputHook;
    explicit Runtime(const char* folder)
        : engine(
              [&]
              {
                  EngineSettings s;
                  s.dataFolder = (std::filesystem::temp_directory_path() / folder).string();
                  return s;
              }()),
          inputHook(Input::Install(engine))
    {
        ui::EventSystem::Install(engine);
    }
};

GameObject* Widget(Transform& parent, const char* name, Vector2 size)
{
    auto* go = GameObject::Create(name, &parent);
    go->AddComponent<ui::RectTransform>()->sizeDelta = size;
    go->AddComponent<ui::Image>();
    return go;
}

/// A canvas holding `panels` grids of `perPanel` cells; returns every cell.
std::vector<GameObject*> BuildScreen(int panels, int perPanel, std::vector<ui::RectTransform*>& all)
{
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    std::vector<GameObject*> cells;
    for (int p = 0; p < panels; ++p)
    {
        GameObject* panel = Widget(canvas->GetTransform(), "Panel", {1000, 440});
        panel->GetComponent<ui::RectTransform>()->anchoredPosition = {0, 700.0f - 470.0f * p};
        auto* grid = panel->AddComponent<ui::GridLayout>();
        grid->cellSize = {90, 90};
        grid->spacing = {10, 10};
        all.push_back(panel->GetComponent<ui::RectTransform>());
        for (int i = 0; i < perPanel; ++i)
        {
            GameObject* cell = Widget(panel->GetTransform(), "Cell", {90, 90});
            GameObject* label = GameObject::Create("Label", &cell->GetTransform());
            label->AddComponent<ui::RectTransform>()->sizeDelta = {90, 30};
            label->AddComponent<ui::Text>()->text = "<color=yellow>" + std::to_string(i * 5) + "</color>";
            all.push_back(cell->GetComponent<ui::RectTransform>());
            cells.push_back(cell);
        }
    }
    return cells;
}
} // namespace

/// One frame of a 200-widget screen (each with a label) with `animating` of them moving: the
/// engine's step (routines, tweens, grid layout) and the interface pass into a kept batch.
static void BM_ScreenFrame200Widgets(benchmark::State& state)
{
    const int animating = static_cast<int>(state.range(0));
    Runtime rt("swarmline-bench-ui-layout");
    std::vector<ui::RectTransform*> all;
    std::vector<GameObject*> cells = BuildScreen(4, 50, all);
    for (int i = 0; i < animating; ++i)
    {
        auto* anim = cells[static_cast<std::size_t>(i * 4)]->AddComponent<UIComponentAnimator>();
        anim->animType = UIComponentAnimator::AnimType::Continuous;
        anim->contAnimType = static_cast<UIComponentAnimator::ContinuousAnimType>(i % 5);
    }
    UiBatch batch;
    for (int i = 0; i < 3; ++i)
    {
        rt.engine.Step(1.0f / 60.0f);
        batch.Clear();
        UiBatcher::Build(batch);
    }
    for (auto _ : state)
    {
        rt.engine.Step(1.0f / 60.0f);
        batch.Clear();
        UiBatcher::Build(batch);
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["widgets"] = static_cast<double>(all.size());
    state.counters["drawn"] = batch.elements;
}
BENCHMARK(BM_ScreenFrame200Widgets)->Arg(0)->Arg(50)->ArgName("animating")->Unit(benchmark::kMicrosecond);

/// One frame of the in-game display with thirty cash icons always in flight (each one that lands is
/// replaced, as arrivals keep coming) over its level bar, score and flash: the engine's step (the
/// display, the icons' tweens) and the interface pass into a kept batch.
static void BM_InGameDisplayThirtyFlyingIcons(benchmark::State& state)
{
    InGameDisplayScene scene("swarmline-bench-ui-display");
    if (scene.hud == nullptr)
    {
        state.SkipWithError("the in-game display is not in the pool");
        return;
    }
    int landed = 0;
    engine::Connection landing(UICoinDynamic::EventOnUICoinAnim, [&] { ++landed; });
    scene.LaunchIcons(30);
    UiBatch batch;
    for (auto _ : state)
    {
        scene.Step();
        batch.Clear();
        UiBatcher::Build(batch);
        benchmark::DoNotOptimize(batch.vertices.data());
        if (landed > 0)
        {
            scene.LaunchIcons(landed);
            landed = 0;
        }
    }
    int flying = 0;
    engine::Transform& display = scene.hud->GetGameObject().GetTransform();
    for (int i = 0; i < display.GetChildCount(); ++i)
    {
        engine::GameObject& child = display.GetChild(i)->GetGameObject();
        flying += child.ActiveSelf() && child.GetComponent<UICoinDynamic>() != nullptr ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["drawn"] = batch.elements;
    state.counters["flying"] = flying;
}
BENCHMARK(BM_InGameDisplayThirtyFlyingIcons)->Unit(benchmark::kMicrosecond);

static void BM_RouteTouchThrough500Buttons(benchmark::State& state)
{
    Runtime rt("swarmline-bench-ui-touch");
    std::vector<ui::RectTransform*> all;
    std::vector<GameObject*> cells = BuildScreen(10, 50, all);
    int clicks = 0;
    for (GameObject* c : cells)
    {
        c->AddComponent<ui::Button>()->onClick.Subscribe([&] { ++clicks; });
    }
    rt.engine.Step(1.0f / 60.0f);
    for (GameObject* c : cells)
    {
        c->GetComponent<ui::GridLayout>();
    }
    const Vector2 point{540 - 445, 960 + 700 + 175}; // over the first panel's first cell
    for (auto _ : state)
    {
        // One tap: the routing of a down and an up, each a full hit test of every widget.
        Input::QueuePointerDown(point);
        Input::BeginFrame();
        ui::EventSystem::Process();
        Input::QueuePointerUp(point);
        Input::BeginFrame();
        ui::EventSystem::Process();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["widgets"] = static_cast<double>(all.size());
    state.counters["clicked"] = clicks > 0 ? 1 : 0;
}
BENCHMARK(BM_RouteTouchThrough500Buttons)->Unit(benchmark::kMicrosecond);
