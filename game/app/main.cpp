// The `swarmline` program: parses the command line, then runs the game headless (fixed frames,
// as fast as the machine allows), in a window, offscreen for a screenshot, or the crowd demo.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "game/app/AutoPlayer.h"
#include "game/app/CommandLine.h"
#include "game/app/GameRuntime.h"
#include "game/app/GameVersion.h"
#include "game/app/GeneratedRun.h"
#include "game/app/HeadlessPlay.h"
#include "game/app/ScreenShow.h"
#include "game/app/WindowRun.h"
#include "game/assets/demo/DemoCrowd.h"
#include "game/assets/gallery/UiGallery.h"
#include "game/assets/prefabs/LevelAssets.h"
#include "game/assets/prefabs/LevelFromFile.h"
#include "game/content/LevelFileReader.h"
#include "game/session/StartOptions.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace
{
// An explicit seed is used as given; otherwise the system's random device supplies one. main logs
// the result, so a run with a drawn seed can be repeated with `--seed`.
std::uint32_t PickSeed(const CommandLineOptions& o)
{
    if (o.seed)
    {
        return *o.seed;
    }
    std::random_device device;
    return device();
}

// A variable that is set but empty counts as no display, hence the test of the first character
// after the null test.
bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Declared here because RunWindowed uses it before its definition. `designedOnly` turns a level id
// missing from the catalog into an error. `played` receives the level read from `--level-file`, or
// null when the catalog is used.
bool PrepareLevels(const CommandLineOptions& o, GameRuntime& runtime, bool designedOnly, std::string& error,
                   const LevelDefinition** played);
bool StrokeFor(const CommandLineOptions& o, GameRuntime& runtime, const LevelDefinition* played,
               std::vector<engine::Vector2>& stroke, std::string& error);

/// Runs the game in a window (or offscreen for a screenshot) until it quits or a limit is reached.
int RunWindowed(const CommandLineOptions& o, RuntimeOptions runtimeOptions)
{
    // main sends a headless run here only when it wants a screenshot, so `--headless` simply means
    // drawing offscreen. A machine without a display can still make a picture; only the
    // interactive run is refused below.
    const bool offscreen = o.headless || !HasDisplay();
    if (offscreen && o.screenshot.empty() && !o.headless)
    {
        std::fprintf(stderr, "swarmline: no display to open a window on (DISPLAY is not set); "
                             "run with --headless, or --screenshot FILE for a picture\n");
        return 1;
    }
    runtimeOptions.window = offscreen ? WindowMode::Offscreen : WindowMode::Visible;
    runtimeOptions.windowWidth = o.width.value_or(540);
    runtimeOptions.windowHeight = o.height.value_or(960);
    GameRuntime runtime(runtimeOptions);
    std::string error;
    const LevelDefinition* played = nullptr;
    if (!PrepareLevels(o, runtime, false, error, &played))
    {
        std::fprintf(stderr, "swarmline: %s\n", error.c_str());
        // Status 2 means the file named on the command line was at fault, 1 that the game's own
        // levels could not be used.
        return o.levelFile.empty() ? 1 : 2;
    }
    std::vector<engine::Vector2> stroke;
    // Must follow PrepareLevels, which sets `played`: the route for `--autoplay` is taken from
    // that level when there is one.
    if (!StrokeFor(o, runtime, played, stroke, error))
    {
        std::fprintf(stderr, "swarmline: %s\n", error.c_str());
        return 2;
    }
    if (!stroke.empty())
    {
        engine::GameObject* player = engine::GameObject::Create("AutoPlayer");
        // The object is created before Boot, so it is marked to survive the scene loads that
        // follow.
        engine::GameObject::DontDestroyOnLoad(player);
        player->AddComponent<AutoPlayer>()->stroke = stroke;
    }
    if (o.uiGallery)
    {
        StartUiGallery(runtime.AssetsFolder());
    }
    if (!o.screen.empty())
    {
        StartScreenShow(o.screen);
    }
    engine::Window* window = runtime.GetWindow();
    // A window that failed to open shows up here as a null pointer, and the run ends before Boot
    // is reached.
    if (window == nullptr)
    {
        std::fprintf(stderr, "swarmline: cannot open a window: %s\n", runtime.WindowError().c_str());
        return 1;
    }
    runtime.Boot();
    int status = 0;
    if (!o.screenshot.empty())
    {
        status = CaptureScreenshot(runtime, *window, o, 120);
    }
    else
    {
        RunInWindow(runtime, *window, o);
    }
    runtime.Shutdown();
    return status;
}

// The crowd demo builds its own engine, so no GameRuntime is made here. Headless sets two flags:
// without a screenshot path the demo runs with no window at all, while with one it ignores
// `headless` and draws in an offscreen window.
int RunDemo(const CommandLineOptions& o, const RuntimeOptions& runtimeOptions)
{
    DemoOptions demo;
    demo.crowd = *o.demoCrowd;
    demo.seed = runtimeOptions.seed;
    demo.screenshotPath = o.screenshot;
    demo.frames = static_cast<int>(o.frames.value_or(0));
    demo.seconds = o.seconds.value_or(0.0);
    demo.width = o.width.value_or(540);
    demo.height = o.height.value_or(960);
    demo.offscreen = o.headless;
    demo.headless = o.headless;
    return RunDemoCrowd(demo);
}

/// The level list of this run: the designed levels, or the one file of --level-file; and the
/// level to start at. Returns false, with `error`, for a broken file or an unknown level.
bool PrepareLevels(const CommandLineOptions& o, GameRuntime& runtime, bool designedOnly, std::string& error,
                   const LevelDefinition** played)
{
    // Static because `played` is handed a pointer into this vector, which has to stay valid after
    // the function returns. Another call with a level file replaces the contents.
    static std::vector<LevelDefinition> fileLevel;
    *played = nullptr;
    if (!o.levelFile.empty())
    {
        auto level = LevelFileReader::ReadFile(o.levelFile);
        if (!level)
        {
            error = level.ErrorMessage();
            return false;
        }
        fileLevel = {level.Take()};
        // Reached only once the file has been read successfully, so a broken file leaves the
        // catalog as it was. Clearing it makes the file's level the only entry.
        LevelAssets::Catalog().clear();
        LevelFromFile::AddToCatalog(fileLevel.front());
        *played = &fileLevel.front();
        // The file's own id is the start level unless `--level` gives a number.
        StartOptions::Pending().level = o.level.value_or(fileLevel.front().id);
        return true;
    }
    if (!runtime.LevelsError().empty())
    {
        error = "no level can be played: " + runtime.LevelsError();
        return false;
    }
    if (o.level)
    {
        const auto& catalog = LevelAssets::Catalog();
        const bool known = std::any_of(catalog.begin(), catalog.end(), [&](const auto& e) { return e.id == *o.level; });
        // Only headless play passes `designedOnly`; the other modes hand an id that is not in the
        // catalog on as the pending level. Without `--level` the pending start level is left
        // untouched.
        if (designedOnly && !known)
        {
            error = "there is no designed level " + std::to_string(*o.level);
            return false;
        }
        StartOptions::Pending().level = *o.level;
    }
    return true;
}

/// The route of the level to be played, read from its own file.
std::vector<engine::Vector2> RouteOf(const CommandLineOptions& o, GameRuntime& runtime, const LevelDefinition* played,
                                     std::string& error)
{
    LevelDefinition level;
    // A level from `--level-file` is already in memory. Otherwise the level folder is read and
    // searched by id, and that path needs `o.level` to hold a value.
    if (played != nullptr)
    {
        level = *played;
    }
    else
    {
        auto folder = LevelFileReader::ReadLevelFolder(runtime.AssetsFolder() + "/levels");
        // A folder that cannot be read, or an id that is not in it, leaves `level` as it was
        // constructed; the size check further down then decides whether there is a route.
        if (folder)
        {
            for (const LevelDefinition& l : folder.Value().levels)
            {
                if (l.id == *o.level)
                {
                    level = l;
                }
            }
        }
    }
    std::vector<engine::Vector2> points;
    for (const LevelPoint& p : level.route)
    {
        // The ground z goes into the vector's second component, the layout StrokeInput projects
        // from.
        points.emplace_back(p.x, p.z);
    }
    // A path needs a start and at least one further point. The short list is still returned, and
    // the failure is reported only through `error`.
    if (points.size() < 2)
    {
        error = "the level has no route to play";
    }
    return points;
}

/// The stroke the options ask for (--stroke, or the level's route for --autoplay); empty for none.
bool StrokeFor(const CommandLineOptions& o, GameRuntime& runtime, const LevelDefinition* played,
               std::vector<engine::Vector2>& stroke, std::string& error)
{
    stroke.clear();
    // `--stroke` takes precedence: when both options are given, the route for `--autoplay` is not
    // read.
    if (o.stroke)
    {
        auto parsed = LevelFileReader::ParseStroke(*o.stroke);
        if (!parsed)
        {
            error = "--stroke: " + parsed.ErrorMessage();
            return false;
        }
        for (const LevelPoint& p : parsed.Value())
        {
            stroke.emplace_back(p.x, p.z);
        }
    }
    else if (o.autoplay)
    {
        stroke = RouteOf(o, runtime, played, error);
    }
    // RouteOf has no other way to signal failure, so `error` decides the result. Callers must
    // therefore pass it in empty, or a good stroke would be reported as a failure.
    return error.empty();
}

int RunHeadlessPlayMode(const CommandLineOptions& o, const RuntimeOptions& runtimeOptions)
{
    HeadlessPlayOptions play;
    // Without `--seconds` play lasts 120 s, and a frame limit can only shorten that: `--frames
    // 600` is 10 s, so the smaller value, 10, is used.
    play.seconds = o.seconds.value_or(120.0);
    if (o.frames) // a frame limit is game time too: frames are a fixed 1/60 s
    {
        play.seconds = std::min(play.seconds, double(*o.frames) * GameRuntime::kHeadlessFrameSeconds);
    }
    play.report = o.report;
    play.screenshot = o.screenshot;
    play.width = o.width.value_or(540);
    play.height = o.height.value_or(960);
    RuntimeOptions drawn = runtimeOptions;
    if (!play.screenshot.empty())
    {
        // Play is laid out at the picture's size, so the last frame is drawn as it was played.
        drawn.screenWidth = play.width;
        drawn.screenHeight = play.height;
    }
    GameRuntime runtime(drawn);
    std::string error;
    const LevelDefinition* played = nullptr;
    // The order matters: `||` runs PrepareLevels first, so `played` is set before StrokeFor reads
    // it, and a failure there skips the stroke entirely. Either failure ends with status 2.
    if (!PrepareLevels(o, runtime, true, error, &played) || !StrokeFor(o, runtime, played, play.stroke, error))
    {
        std::fprintf(stderr, "swarmline: %s\n", error.c_str());
        return 2;
    }
    return RunHeadlessPlay(runtime, play);
}

// Follows the same order as the windowed run: levels first, then the optional gallery and screen
// objects, then Boot, the frames and Shutdown.
int RunHeadless(const CommandLineOptions& o, const RuntimeOptions& runtimeOptions)
{
    GameRuntime runtime(runtimeOptions);
    std::string error;
    const LevelDefinition* played = nullptr;
    if (!PrepareLevels(o, runtime, false, error, &played))
    {
        std::fprintf(stderr, "swarmline: %s\n", error.c_str());
        return o.levelFile.empty() ? 1 : 2;
    }
    if (o.uiGallery)
    {
        StartUiGallery(runtime.AssetsFolder());
    }
    if (!o.screen.empty())
    {
        StartScreenShow(o.screen);
    }
    runtime.Boot();
    // The engine's frame loop with no window: fixed frames, stopped by the frame or game-time
    // limit or by the game quitting. A limit of zero runs no frame at all.
    engine::FrameLoopOptions loop;
    loop.fixedFrameTime = GameRuntime::kHeadlessFrameSeconds;
    // The option is wider than int, so it is cut to INT_MAX before the cast instead of wrapping
    // round to some other limit.
    loop.maxFrames = o.frames ? static_cast<int>(std::min<long long>(*o.frames, INT_MAX)) : 0;
    loop.maxGameSeconds = o.seconds ? *o.seconds : 0.0;
    engine::FrameLoopResult ran;
    // In the loop options 0 stands for an absent limit, so an explicit limit of zero has to be
    // caught here. `ran` then keeps its initial values for the report.
    if (!(o.frames && *o.frames <= 0) && !(o.seconds && *o.seconds <= 0.0))
    {
        engine::FrameDriver headless;
        ran = engine::RunFrames(runtime.GetEngine(), headless, loop);
    }
    const long long frames = ran.frames;
    const double wall = ran.seconds;
    // Logged before Shutdown, while the engine whose game time is being read is still running.
    engine::Log::Info("Ran " + std::to_string(frames) + " frames (" + std::to_string(engine::Time::GameTime()) +
                      " s of game time) in " + std::to_string(wall) + " s");
    runtime.Shutdown();
    return 0;
}
} // namespace

// Parses, prepares the data folder and hands over to exactly one mode. The mode tests run from
// most to least specific, so their order decides what a combination of options does. Status 2
// reports a bad command line and 1 a data folder that cannot be used; otherwise the chosen mode's
// status is returned.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLineOptions& o = parsed.options;
    // Answered before the data folder is prepared, so asking for help does not touch it.
    if (o.help)
    {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }

    RuntimeOptions runtime;
    runtime.dataDir = o.dataDir.empty() ? engine::DefaultDataFolder("swarmline") : o.dataDir;
    runtime.seed = PickSeed(o);
    runtime.headless = o.headless;
    // The returned text is the failure message; an empty one means the folder is ready.
    if (std::string problem = PrepareDataFolder(runtime.dataDir); !problem.empty())
    {
        std::fprintf(stderr, "swarmline: %s\n", problem.c_str());
        return 1;
    }
    engine::Log::Info(std::string("swarmline ") + kGameVersion + ", data folder '" + runtime.dataDir + "', seed " +
                      std::to_string(runtime.seed));
    if (o.demoCrowd)
    {
        return RunDemo(o, runtime);
    }
    if (o.generatedRun)
    {
        return RunGeneratedRun(o, runtime);
    }
    // Comes before the plain headless test, so a stroke, autoplay or report gets the play mode
    // whether or not a screenshot is wanted as well.
    if (o.headless && (o.stroke || o.autoplay || !o.report.empty()))
    {
        return RunHeadlessPlayMode(o, runtime);
    }
    // Headless with a screenshot is left out on purpose: it falls through to RunWindowed, which
    // draws offscreen.
    if (o.headless && o.screenshot.empty())
    {
        return RunHeadless(o, runtime);
    }
    return RunWindowed(o, runtime);
}
