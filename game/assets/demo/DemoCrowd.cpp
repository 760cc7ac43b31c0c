/*
 * Builds a self-contained crowd scene from code and runs it without a window, in a window, or
 * offscreen for one picture. RunDemoCrowd checks the options, picks a data folder and creates the
 * engine; only then is the scene built, since its objects belong to a running engine. The scene
 * builder places the surroundings, gates, rocket and figures, hands each figure to the director
 * and returns the camera and director for later use. Colours, positions and turns come from one
 * seeded random stream.
 */
#include "game/assets/demo/DemoCrowd.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/assets/demo/DemoCrowdDirector.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/look/PlayLook.h"
#include "game/assets/look/StickmanLook.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace engine;

namespace
{
// With a null parent the label stands alone and `pos` is its place in the world; otherwise it is
// relative to the parent. The label is returned so callers can change the shared defaults, such as
// the outline width or facing the camera.
TextLabel* Label(Transform* parent, const Vector3& pos, const std::string& text, float size,
                 const Color& color = Color::White())
{
    GameObject* go = GameObject::Create("Label", parent);
    go->GetTransform().SetLocalPosition(pos);
    auto* label = go->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->outlineWidth = 0.45f;
    label->outlineColor = Color(0.05f, 0.1f, 0.25f, 0.9f);
    return label;
}

// The look code builds the gate and hands back its parts; only the sign is changed here. `text`
// may carry colour markup.
void BuildGate(const Vector3& pos, const std::string& text, const Color& color)
{
    GameObject* gate = GameObject::Create("Gate");
    gate->SetTag("Gate");
    gate->GetTransform().SetPosition(pos);
    const PlayLook::GateParts parts = PlayLook::BuildGate(gate->GetTransform(), 3.5f, color);
    parts.sign->text = text;
    parts.sign->fontSize = 16.0f;
    parts.sign->outlineWidth = 0.45f;
}

void BuildRocket(const Vector3& pos, int capacity)
{
    GameObject* rocket = GameObject::Create("FinalDestination");
    rocket->SetTag("Destination");
    rocket->GetTransform().SetPosition(pos);
    Transform* t = &rocket->GetTransform();
    PlayLook::BuildRocketBody(*t);
    // The capacity counter sits on the rocket's front (the side the camera sees).
    TextLabel* counter = Label(t, {0, 3.1f, -1.16f}, "0/" + std::to_string(capacity), 9.0f);
    counter->outlineWidth = 0.6f;
    // A soft smoke effect at the base.
    GameObject* fx = GameObject::Create("LaunchFX", t);
    fx->GetTransform().SetLocalPosition({0, 0.3f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->shape = EmitShape::Hemisphere;
    ps->radius = 1.4f;
    // At 14 puffs a second living 1.2 to 2 s, roughly 17 to 28 are alive at once after the effect
    // has settled.
    ps->rateOverTime = 14.0f;
    ps->startSpeed = {0.4f, 1.0f};
    ps->startSize = {0.6f, 1.2f};
    ps->startLifetime = {1.2f, 2.0f};
    ps->sizeOverLifetimeEnd = 1.8f;
    ps->startColorA = Color(1, 1, 1, 0.7f);
    ps->startColorB = Color(0.85f, 0.92f, 1.0f, 0.5f);
}

// Purely a display: the level number and the bar's progress are fixed samples, and only the runner
// count comes from the argument. Nothing here updates it later.
void BuildInterface(int crowd)
{
    GameObject* root = GameObject::Create("UI_InGame");
    root->SetTag("UI");
    root->AddComponent<ui::Canvas>();
    auto rect = [](GameObject* go) { return go->AddComponent<ui::RectTransform>(); };

    GameObject* bar = GameObject::Create("LevelBar", &root->GetTransform());
    auto* barRect = rect(bar);
    // Both anchors and the pivot sit at the top centre, so a negative y offset moves the bar down:
    // it covers 160 to 204 units below the top edge.
    barRect->anchorMin = barRect->anchorMax = {0.5f, 1.0f};
    barRect->pivot = {0.5f, 1.0f};
    barRect->anchoredPosition = {0, -160};
    barRect->sizeDelta = {640, 44};
    auto* barBg = bar->AddComponent<ui::Image>();
    barBg->color = Color(0.05f, 0.15f, 0.35f, 0.45f);
    // Half the bar's height of 44, which makes its ends fully round. The fill uses the same radius
    // to match.
    barBg->cornerRadius = 22;
    auto* slider = bar->AddComponent<ui::Slider>();
    GameObject* fill = GameObject::Create("Fill", &bar->GetTransform());
    auto* fillRect = rect(fill);
    fillRect->StretchToParent();
    auto* fillImg = fill->AddComponent<ui::Image>();
    fillImg->color = Color(1.0f, 0.82f, 0.15f, 1.0f);
    fillImg->cornerRadius = 22;
    slider->fillRect = fillRect;
    slider->SetValue(0.62f);

    GameObject* level = GameObject::Create("LevelText", &root->GetTransform());
    auto* levelRect = rect(level);
    levelRect->anchorMin = levelRect->anchorMax = {0.5f, 1.0f};
    levelRect->pivot = {0.5f, 1.0f};
    // The text box covers 60 to 160 units below the top edge, so it ends where the bar begins.
    // Changing either offset or height needs a look at the other.
    levelRect->anchoredPosition = {0, -60};
    levelRect->sizeDelta = {800, 100};
    auto* levelText = level->AddComponent<ui::Text>();
    levelText->text = "LEVEL <color=#FFD21FFF>7</color>";
    levelText->fontSize = 76;
    levelText->outlineWidth = 0.5f;
    levelText->outlineColor = Color(0.05f, 0.15f, 0.35f, 0.85f);

    GameObject* pill = GameObject::Create("CrowdPill", &root->GetTransform());
    auto* pillRect = rect(pill);
    // Anchored to the bottom centre, so here a positive y offset lifts the pill away from the
    // edge.
    pillRect->anchorMin = pillRect->anchorMax = {0.5f, 0.0f};
    pillRect->pivot = {0.5f, 0.0f};
    pillRect->anchoredPosition = {0, 110};
    pillRect->sizeDelta = {520, 120};
    auto* pillImg = pill->AddComponent<ui::Image>();
    pillImg->color = Color(1, 1, 1, 0.92f);
    pillImg->cornerRadius = 60;
    GameObject* count = GameObject::Create("CrowdText", &pill->GetTransform());
    rect(count)->StretchToParent();
    auto* countText = count->AddComponent<ui::Text>();
    // The markup colours just the number; the word after it takes the text's own colour set below.
    countText->text = "<color=#1E78FFFF>" + std::to_string(crowd) + "</color> RUNNERS";
    countText->fontSize = 58;
    countText->color = Color(0.1f, 0.15f, 0.3f, 1.0f);
}
} // namespace

// Needs a live engine, and a renderer already installed if the scene is to be drawn. The same
// crowd, seed and area give the same figures in the same places, because every random choice comes
// from the local stream.
DemoScene BuildDemoCrowdScene(int crowd, std::uint32_t seed, DemoArea area)
{
    DemoScene scene;
    // The fitted area grows both sides by the same factor; what lies beyond the start platform
    // moves back by the platform's extra half length.
    const float grow =
        area == DemoArea::FitCrowd ? std::max(1.0f, std::sqrt(static_cast<float>(crowd) / 100.0f)) : 1.0f;
    // For a fitted crowd of 400, `grow` is sqrt(400 / 100) = 2: the platform's length goes from 19
    // to 38, its half length gains 9.5, and that is `beyond`. Up to 100 figures, `grow` stays 1
    // and `beyond` 0.
    const float beyond = 19.0f * (grow - 1.0f) * 0.5f;
    EnvironmentLook::ApplySky(LookPalette::kSkyTop, LookPalette::kSkyHorizon);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform().SetPosition({0, 32, -16});
    camGo->GetTransform().SetEulerAngles({55, 0, 0});
    scene.camera = camGo->AddComponent<Camera>();
    scene.camera->fieldOfView = 58.0f;
    scene.camera->farClipPlane = 400.0f;

    EnvironmentLook::BuildWater(420.0f, -1.4f, LookPalette::kWaterShallow, LookPalette::kWaterDeep);
    GameObject* start = EnvironmentLook::BuildPlatform(nullptr, {15 * grow, 3, 19 * grow}, LookPalette::kPlatformTop,
                                                       LookPalette::kPlatformSide);
    start->GetTransform().SetPosition({0, 0, 1.5f});
    GameObject* end =
        EnvironmentLook::BuildPlatform(nullptr, {13, 3, 11}, LookPalette::kPlatformTop, Color(0.55f, 0.45f, 1.0f));
    // Everything past the start platform adds `beyond` to its z. An object placed there without it
    // would end up on or inside a grown platform.
    end->GetTransform().SetPosition({2, 0, 27.5f + beyond});

    std::vector<Vector3> path;
    for (int i = 0; i <= 40; ++i)
    {
        float t = static_cast<float>(i) / 40.0f;
        // As t goes from 0 to 1, x starts at 0, reaches 4 halfway and ends at 2, the end
        // platform's x. Without growth z runs from 10 to 23.5, so the road overlaps the start
        // platform, which reaches 11, and the end platform, which begins at 22.
        path.push_back({std::sin(t * Mathf::Pi) * 3.0f + t * 2.0f, 0.0f, 10.0f + beyond + t * 13.5f});
    }
    GameObject* road = GameObject::Create("SplinePath");
    road->AddComponent<MeshFilter>()->SetMesh(EnvironmentLook::BuildStrip(path, 3.5f, 0.04f));
    road->AddComponent<MeshRenderer>()->SetSharedMaterial(EnvironmentLook::PathMaterial());

    BuildGate({0.9f, 0.0f, 16.5f + beyond}, "<color=#FFFFFFFF>X</color>2", LookPalette::kMultiplicationColor);
    BuildGate({4.6f, 0.0f, 16.5f + beyond}, "÷2", LookPalette::kDivisionColor);
    // The capacity is the crowd doubled, as the X2 gate shows. RunDemoCrowd's limit of 5000
    // figures keeps the product far inside int.
    BuildRocket({3.5f, 0.0f, 28.5f + beyond}, crowd * 2);
    TextLabel* floating = Label(nullptr, {-3.5f, 3.0f, 8.0f}, "<color=#FFD21FFF>+$25</color>", 14.0f);
    floating->billboard = true;

    GameObject* crowdRoot = GameObject::Create("Crowd");
    scene.director = crowdRoot->AddComponent<DemoCrowdDirector>();
    scene.director->areaMin = {-6.6f, -6.8f};
    scene.director->areaMax = {6.6f, 10.0f};
    if (grow > 1.0f)
    {
        // The midpoint of the area set above: (-6.8 + 10) / 2 = 1.6. Scaling about it keeps the
        // area in place on the platform. With `grow` 2 it becomes 26.4 by 33.6 instead of 13.2 by
        // 16.8, four times the surface for four times the 100 figures, so the density holds.
        const Vector2 center(0.0f, 1.6f);
        scene.director->areaMin = center + (scene.director->areaMin - center) * grow;
        scene.director->areaMax = center + (scene.director->areaMax - center) * grow;
    }
    // Each figure draws its colour, x, z and turn in that order. Adding, dropping or reordering a
    // draw shifts the stream and changes the figures that follow for the same seed.
    RandomStream random(seed);
    const Color colors[] = {LookPalette::kCharacterBlue, LookPalette::kCharacterBlue, LookPalette::kCharacterBlue,
                            LookPalette::kCharacterYellow, LookPalette::kCharacterRed};
    for (int i = 0; i < crowd; ++i)
    {
        // The index must stay within 0 to 4. Blue fills three of the five entries, so about 60
        // percent of the figures are blue and 20 percent each yellow and red.
        const Color& c = colors[random.Range(0, 5)];
        GameObject* figure = StickmanLook::Build(&crowdRoot->GetTransform(), c);
        // The size of the director's rectangle, after any growth; inside the loop it hides the
        // parameter of the same name.
        Vector2 area = scene.director->areaMax - scene.director->areaMin;
        figure->GetTransform().SetPosition({scene.director->areaMin.x + area.x * random.Value(), 0.0f,
                                            scene.director->areaMin.y + area.y * random.Value()});
        figure->GetTransform().SetEulerAngles({0, random.Value() * 360.0f, 0});
        scene.director->Add(figure);
    }
    BuildInterface(crowd);
    return scene;
}

// Replaces the builder's high view with a low, close one: height 8.5 instead of 32 and a tilt of
// 17 degrees instead of 55. Call it after the scene is built; a scene without a camera is left
// alone.
void UseShowcaseCamera(const DemoScene& scene)
{
    if (!scene.camera)
    {
        return;
    }
    scene.camera->GetTransform().SetPosition({-2.0f, 8.5f, -15.0f});
    scene.camera->GetTransform().SetEulerAngles({17.0f, 6.0f, 0.0f});
    scene.camera->fieldOfView = 52.0f;
}

namespace
{
std::string Hex(std::uint64_t v)
{
    // Sixteen hex digits and the terminating zero. Leading zeros are kept so all values have the
    // same width: 255 ends in ff after fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

/// The demo without a window: fixed frames until the frame or game-time limit (or a quit).
void RunHeadless(const DemoOptions& options, const std::string& dataFolder)
{
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    EngineSettings settings;
    settings.dataFolder = dataFolder;
    settings.seed = options.seed;
    settings.headless = true;
    Engine engine(settings);
    const DemoScene scene = BuildDemoCrowdScene(options.crowd, options.seed);
    const auto started = std::chrono::steady_clock::now();
    long long frames = 0;
    // A limit counts only when it is positive; with neither set, the loop runs until a quit is
    // requested. The 1e-9 margin absorbs rounding in the summed game time, so a sum that lands a
    // hair below the limit does not cost an extra frame.
    while ((options.frames <= 0 || frames < options.frames) &&
           (options.seconds <= 0.0 || Time::GameTime() < options.seconds - 1e-9) && !Application::IsQuitRequested())
    {
        engine.Step(kFrameSeconds);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The fingerprint is taken before Shutdown, while the director still exists. Logging it lets
    // two runs with equal options be compared.
    Log::Info("Ran " + std::to_string(frames) + " frames of the crowd demo (" + std::to_string(options.crowd) +
              " figures) in " + std::to_string(wall) + " s; figures at " + Hex(scene.director->Fingerprint()));
    engine.Shutdown();
}
} // namespace

// Returns 2 for options out of range, 1 when the window or the picture fails, and 0 otherwise. The
// range checks come first, so a refused call creates no folder or engine.
int RunDemoCrowd(const DemoOptions& options)
{
    if (options.crowd < 1 || options.crowd > 5000)
    {
        std::fprintf(stderr, "swarmline: --demo-crowd needs a crowd of 1 to 5000 figures, not %d\n", options.crowd);
        return 2;
    }
    if (options.width < 16 || options.height < 16 || options.width > 8192 || options.height > 8192)
    {
        std::fprintf(stderr, "swarmline: the picture size %dx%d is outside 16x16..8192x8192\n", options.width,
                     options.height);
        return 2;
    }
    std::string dataFolder = options.dataFolder;
    // Stays empty when the caller names a data folder, and so doubles as the mark for the cleanup
    // at the end: only a folder chosen here is removed. The process id keeps demos running at the
    // same time apart.
    std::filesystem::path temp;
    if (dataFolder.empty())
    {
        temp = std::filesystem::temp_directory_path() / ("swarmline-demo-" + std::to_string(::getpid()));
        dataFolder = temp.string();
    }
    int status = 0;
    // Headless with a screenshot path goes to the other branch, because a picture needs a window
    // to draw on, even an offscreen one.
    if (options.headless && options.screenshotPath.empty())
    {
        RunHeadless(options, dataFolder);
    }
    else
    {
        EngineSettings settings;
        settings.dataFolder = dataFolder;
        settings.seed = options.seed;
        settings.headless = false;
        Engine engine(settings);
        WindowSettings ws;
        ws.title = "swarmline: crowd demo";
        ws.width = options.width;
        ws.height = options.height;
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // Also falls back to offscreen when neither display variable holds a non-empty value.
        ws.offscreen = options.offscreen || ((!display || !*display) && (!wayland || !*wayland));
        Window window(ws);
        if (!window.IsOpen())
        {
            std::fprintf(stderr, "swarmline: %s\n", window.Error().c_str());
            status = 1;
        }
        else
        {
            // OpenGL needs a context, so the renderer is installed only once the window is open,
            // and the scene is built after both input and renderer are in place.
            Input::Install(engine);
            RendererSettings rs;
            rs.backend = RenderBackendKind::OpenGL;
            Renderer::Install(engine, rs);
            DemoScene scene = BuildDemoCrowdScene(options.crowd, options.seed);
            if (options.showcase)
            {
                UseShowcaseCamera(scene);
            }
            if (!options.screenshotPath.empty())
            {
                ScreenshotOptions shot;
                shot.path = options.screenshotPath;
                // Without a positive frame count the picture is taken after 90 frames. The time
                // limit plays no part in this branch.
                shot.frames = options.frames > 0 ? options.frames : 90;
                std::string error;
                if (!RunAndCapture(engine, window, shot, &error))
                {
                    std::fprintf(stderr, "swarmline: %s\n", error.c_str());
                    status = 1;
                }
            }
            else
            {
                FrameLoopOptions loop;
                loop.maxFrames = options.frames;
                loop.maxSeconds = options.seconds;
                loop.afterFrame = [](int)
                {
                    if (Input::GetKeyDown(Key::Escape))
                    {
                        Application::Quit();
                    }
                };
                RunFrameLoop(engine, window, loop);
            }
            // `window` is declared after `engine` and so is destroyed before it. The explicit call
            // stops the engine while the window and the renderer still exist; only then is the
            // renderer removed.
            engine.Shutdown();
            Renderer::Uninstall();
        }
    }
    if (!temp.empty())
    {
        // By now the engine has gone out of scope in either branch. The error code overload
        // reports a failed removal without throwing, and the result is ignored, so leftovers do
        // not change the status.
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    return status;
}
