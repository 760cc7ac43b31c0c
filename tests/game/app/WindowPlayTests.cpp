// The game played in a real window: an X display of its own (Xvfb), the game's SDL window on it,
// and the mouse driven from outside the process with xdotool — PLAY clicked where the button is
// drawn, the level's road dragged from the crowd's platform to the rocket's, the level won, NEXT
// clicked and the next level's menu shown. Skips with a message where Xvfb or xdotool is missing.
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameRuntime.h"
#include "game/content/LevelFileReader.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/ui/UIScreenOpener.h"
#include "tests/support/GameHarness.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
/// The X11 and GL client libraries keep (and dlclose) allocations of their own: the leak checker
/// looks away while the window lives; the game's own code is leak-checked by every other test.
#define WINDOW_LIBRARIES_BEGIN() __lsan_disable()
#define WINDOW_LIBRARIES_END() __lsan_enable()
#else
#define WINDOW_LIBRARIES_BEGIN()
#define WINDOW_LIBRARIES_END()
#endif

using namespace engine;

namespace
{
bool OnPath(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

/// Runs `command` through the shell and returns its standard output.
std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r"))
    {
        char buf[256];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        {
            out.append(buf, n);
        }
        ::pclose(p);
    }
    return out;
}

/// An Xvfb server on a display number it picks itself; stopped when the object dies.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
        {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x960x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {};
        const ssize_t n = m_pid > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
        ::close(fds[0]);
        if (n > 0)
        {
            m_display = ":" + std::to_string(std::atoi(buf));
        }
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    /// ":N", or empty when the server did not start.
    const std::string& Name() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

class WindowPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
        {
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup-deps installs xvfb and xdotool): "
                            "the game is not played in a real window here";
        }
        WINDOW_LIBRARIES_BEGIN();
        m_leakCheckPaused = true;
        display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", display->Name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        RuntimeOptions options;
        options.dataDir = data.Path();
        options.seed = 1;
        options.window = WindowMode::Visible;
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        runtime = std::make_unique<GameRuntime>(options);
        ASSERT_NE(runtime->GetWindow(), nullptr) << runtime->WindowError();
        runtime->Boot();
    }
    void TearDown() override
    {
        if (runtime)
        {
            runtime->Shutdown();
            runtime.reset();
        }
        if (m_leakCheckPaused)
        {
            WINDOW_LIBRARIES_END();
        }
    }

    /// One frame as the program's loop runs it: events from the window, a fixed step, the picture.
    void Frame()
    {
        runtime->GetWindow()->PumpEvents();
        runtime->Step(GameRuntime::kHeadlessFrameSeconds);
        runtime->GetWindow()->Swap();
    }
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
            {
                return true;
            }
            Frame();
        }
        return condition();
    }
    /// The window's id on the display (the game's window is the only one named "swarmline").
    std::string WindowId()
    {
        if (m_windowId.empty())
        {
            std::string id = Output("xdotool search --name '^swarmline$' 2>/dev/null | head -n 1");
            while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            {
                id.pop_back();
            }
            m_windowId = id;
        }
        return m_windowId;
    }
    /// Runs one xdotool command on the game's window, the pointer at window point `p`.
    void Mouse(const std::string& action, Vector2 p)
    {
        const std::string cmd = "xdotool mousemove --window " + WindowId() + " " + std::to_string(int(p.x)) + " " +
                                std::to_string(int(p.y)) + (action.empty() ? "" : " " + action);
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    /// A drawable-pixel point (origin bottom-left) as a window point (origin top-left).
    Vector2 ToWindow(Vector2 drawable)
    {
        Window& w = *runtime->GetWindow();
        const float sx = float(kWidth) / float(w.DrawableWidth());
        const float sy = float(kHeight) / float(w.DrawableHeight());
        return {drawable.x * sx, (float(w.DrawableHeight()) - drawable.y) * sy};
    }
    /// Where the widget `path` of the open screen `screen` is drawn, as a window point.
    Vector2 WidgetPoint(const char* screen, const char* path)
    {
        GameObject* open = UIScreenOpener::FindOpen(screen);
        EXPECT_NE(open, nullptr) << screen;
        Transform* found = open ? open->GetTransform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        if (found == nullptr)
        {
            return {0, 0};
        }
        auto* rt = found->GetGameObject().GetComponent<ui::RectTransform>();
        return ToWindow(rt->GetRect().Center() * rt->GetCanvas()->ScaleFactor());
    }
    Vector2 GroundPoint(Vector2 ground)
    {
        const Vector3 s = Camera::main()->WorldToScreenPoint({ground.x, 0.0f, ground.y});
        return ToWindow({s.x, s.y});
    }
    void Click(Vector2 p)
    {
        Mouse("", p);
        Frame();
        Mouse("mousedown 1", p);
        Frame();
        Frame();
        Mouse("mouseup 1", p);
        Frame();
    }

    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    testing_support::TempDir data;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<GameRuntime> runtime;
    std::string m_windowId;
    bool m_leakCheckPaused = false;
};
} // namespace

TEST_F(WindowPlayTest, AMouseInARealWindowPlaysTheFirstLevelToTheNextOne)
{
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        FramesUntil([] { return AutoPlayer::MainLevelReady() && UIScreenOpener::FindOpen("UI_MainMenu"); }, 900));
    FramesUntil([] { return false; }, 30); // the menu's fade-in
    ASSERT_FALSE(WindowId().empty()) << "the game's window is not on the display";
    ASSERT_EQ(CurrentGame::level, 1);

    Click(WidgetPoint("UI_MainMenu", "PlayPulse/PlayButton/Face"));
    ASSERT_TRUE(GameManager::Instance()->isGameInProgress) << "the click on PLAY did not start the level";
    FramesUntil([] { return false; }, 30); // drawing is switched on 0.25 s after the start

    auto folder = LevelFileReader::ReadLevelFolder(runtime->AssetsFolder() + "/levels");
    ASSERT_TRUE(folder) << folder.ErrorMessage();
    std::vector<Vector2> route;
    for (const LevelPoint& p : folder.Value().levels.front().route)
    {
        route.emplace_back(p.x, p.z);
    }
    ASSERT_GE(route.size(), 2u);
    int finished = 0;
    Connection won(GameManager::onLevelFinished, [&](int) { ++finished; });
    // The finger goes down on the crowd's platform and follows the road, half a unit per frame.
    Mouse("mousedown 1", GroundPoint(route.front()));
    Frame();
    for (std::size_t i = 1; i < route.size(); ++i)
    {
        const Vector2 from = route[i - 1], to = route[i];
        const Vector2 d = to - from;
        const int steps = std::max(1, int(std::sqrt(d.x * d.x + d.y * d.y) / 0.5f));
        for (int s = 1; s <= steps; ++s)
        {
            Mouse("", GroundPoint(from + d * (float(s) / float(steps))));
            Frame();
        }
    }
    Mouse("mouseup 1", GroundPoint(route.back()));
    Frame();

    ASSERT_TRUE(FramesUntil([&] { return finished > 0; }, 60 * 25)) << "the level was not won";
    ASSERT_TRUE(FramesUntil([] { return UIScreenOpener::FindOpen("UI_ScoreCoins") != nullptr; }, 120));
    FramesUntil([] { return false; }, 150); // the score screen's buttons come after its count
    Click(WidgetPoint("UI_ScoreCoins", "Container/NextButton/Face"));
    ASSERT_TRUE(FramesUntil([] { return CurrentGame::level == 2 && AutoPlayer::MainLevelReady(); }, 600))
        << "NEXT did not lead to level 2";
    EXPECT_TRUE(FramesUntil([] { return UIScreenOpener::FindOpen("UI_MainMenu") != nullptr; }, 60));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("window play took %.1f s of wall time\n", seconds);
}
