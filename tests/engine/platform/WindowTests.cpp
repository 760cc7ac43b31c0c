// The offscreen window: it sets the screen size, turns SDL events into the pointer (bottom-left
// origin, first finger only), keys and typed text, asks to quit when closed, and drives frames and
// screenshots.
#include "../render/MesaLeakGuard.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace
{
// Feeds hand-built SDL events to a real but offscreen 180 by 320 window and checks what the engine
// reports afterwards. The fixture owns the engine, the window and a scratch folder, and each test
// gets fresh ones. Events go from Push into SDL's queue, PumpEvents drains them into input and
// screen state, and an engine step makes them count as one frame, so a test pushes first, then
// pumps or calls Frame, then checks. The frame loop and capture tests hand engine and window to
// the function under test instead. Size parsing needs no window and runs outside the fixture.
class OffscreenWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        m_folder =
            (std::filesystem::temp_directory_path() / ("swarmline-platform-" + std::to_string(::getpid()))).string();
        EngineSettings s;
        s.dataFolder = m_folder;
        m_engine = std::make_unique<Engine>(s);
        Input::Install(*m_engine);
        WindowSettings ws;
        ws.offscreen = true;
        ws.width = 180;
        ws.height = 320;
        m_window = std::make_unique<Window>(ws);
        if (!m_window->IsOpen())
        {
            // The skip returns from SetUp and the test body does not run, but TearDown still does,
            // so it has to cope with a window that never opened.
            GTEST_SKIP() << "no window can be made here: " << m_window->Error();
        }
        test::KeepGlDriversLoaded();
    }
    void TearDown() override
    {
        // The renderer goes first and the window last, because releasing GL objects needs the
        // context that belongs to the window. This also runs for tests that installed no renderer.
        Renderer::Uninstall();
        m_engine.reset();
        m_window.reset();
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a leftover folder cannot
        // fail a test.
        std::filesystem::remove_all(m_folder, ec);
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. A failed assertion leaves this helper but not the calling test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // Device 0 is an ordinary mouse; SDL marks mouse events made from touches with
        // SDL_TOUCH_MOUSEID instead.
        e.button.which = 0;
        // SDL_Event is a union, so a motion event has its position written through its own member.
        if (type == SDL_MOUSEMOTION)
        {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = 0;
        }
        return e;
    }
    // SDL gives touch positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Pumping comes before the step so that events pushed by the test belong to this frame. The
    // down and up states last one frame, so a second call moves past them.
    void Frame()
    {
        m_window->PumpEvents();
        m_engine->Step(1.0f / 60.0f);
    }
    std::string m_folder;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Window> m_window;
};
} // namespace

TEST_F(OffscreenWindow, OpensAndSetsTheScreenSize)
{
    EXPECT_EQ(Screen::Width(), m_window->DrawableWidth());
    EXPECT_EQ(Screen::Height(), m_window->DrawableHeight());
    EXPECT_EQ(Screen::Width(), 180);
    EXPECT_EQ(Screen::Height(), 320);
}

TEST_F(OffscreenWindow, ResizingUpdatesTheScreen)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 200, 400);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    // The event's size fields stay zero, so the expected 400 has to come from the window itself,
    // not from the event.
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resized);
    m_window->PumpEvents();
    EXPECT_EQ(Screen::Width(), m_window->DrawableWidth());
    EXPECT_EQ(Screen::Height(), m_window->DrawableHeight());
    EXPECT_EQ(Screen::Height(), 400);
}

TEST_F(OffscreenWindow, MouseMapsToThePointerWithTheOriginAtTheBottomLeft)
{
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0)); // top edge of the window
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    // Window coordinates are scaled to drawable pixels, which may differ in number: with a
    // drawable 180 wide, 10 stays 10.
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 10.0f * Screen::Width() / 180.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, static_cast<float>(Screen::Height()));
    Push(Mouse(SDL_MOUSEMOTION, 50, 300));
    Frame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerDown());
    // With a drawable 320 high, y = 300 from the top becomes 320 - 300 = 20 from the bottom.
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, Screen::Height() - 300.0f * Screen::Height() / 320.0f);
    SDL_Event right = Mouse(SDL_MOUSEBUTTONUP, 50, 300);
    right.button.button = SDL_BUTTON_RIGHT; // other buttons are not the pointer
    Push(right);
    Frame();
    EXPECT_TRUE(Input::GetPointer());
    Push(Mouse(SDL_MOUSEBUTTONUP, 50, 300));
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST_F(OffscreenWindow, OnlyTheFirstFingerIsThePointer)
{
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)); // a second finger is ignored
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.25f * Screen::Width());
    // A quarter down from the top is three quarters up from the bottom: 0.75 * 320 = 240.
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 0.75f * Screen::Height());
    // Moving and lifting finger 8 must neither shift the pointer nor release it while finger 7 is
    // still down.
    Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    Push(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    Frame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.25f * Screen::Width());
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(OffscreenWindow, KeysMapAndClosingQuits)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Just the keycode is filled in, so the mapping is tested without a scancode.
    key.key.keysym.sym = SDLK_SPACE;
    Push(key);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Application::IsQuitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    // Pumped directly rather than through Frame, because the return value is under test: false
    // once the window was asked to close.
    EXPECT_FALSE(m_window->PumpEvents());
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(OffscreenWindow, TypedTextReachesTheFocusedInputFieldOnly)
{
    ui::EventSystem::Install(*m_engine);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Field", &canvas->GetTransform());
    go->AddComponent<ui::RectTransform>();
    auto* field = go->AddComponent<ui::InputField>();
    auto typed = [&](const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The text lives in a fixed array inside the event; snprintf cuts longer input to fit and
        // keeps the terminator.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        Push(e);
        Frame();
    };
    typed("lost");
    EXPECT_EQ(field->GetText(), "") << "no field has the focus";
    ui::EventSystem::SetSelected(go);
    typed("gems ");
    typed("\xc3\xa9"); // é, as SDL hands UTF-8
    // The earlier "lost" must be absent here too: text typed without focus is dropped, not held
    // back for the next field selected.
    EXPECT_EQ(field->GetText(), "gems \xc3\xa9");
}

TEST_F(OffscreenWindow, FrameLoopStopsAfterFramesOrOnQuit)
{
    int seen = 0;
    FrameLoopOptions loop;
    loop.maxFrames = 5;
    loop.fixedFrameTime = 0.02f;
    loop.afterFrame = [&](int frame) { seen = frame; };
    FrameLoopResult r = RunFrameLoop(*m_engine, *m_window, loop);
    EXPECT_EQ(r.frames, 5);
    // The callback's frame number counts from 1, so the last of five frames reports 5.
    EXPECT_EQ(seen, 5);
    EXPECT_FALSE(r.quitRequested);
    loop.maxFrames = 100;
    loop.afterFrame = [](int frame)
    {
        // Quitting inside the third callback ends the run with 3 frames counted, far below the
        // limit of 100. The count starts afresh for this second run.
        if (frame == 3)
        {
            Application::Quit();
        }
    };
    r = RunFrameLoop(*m_engine, *m_window, loop);
    EXPECT_EQ(r.frames, 3);
    EXPECT_TRUE(r.quitRequested);
}

TEST_F(OffscreenWindow, ScreenshotNeedsTheGlRendererAndAWritablePath)
{
    std::string error;
    ScreenshotOptions shot;
    shot.path = m_folder + "/shot.png";
    shot.frames = 2;
    EXPECT_FALSE(RunAndCapture(*m_engine, *m_window, shot, &error)); // no renderer installed
    EXPECT_NE(error.find("shot.png"), std::string::npos);
    RendererSettings rs;
    rs.backend = RenderBackendKind::OpenGL;
    // Install returns the backend it really set up, which may not be the one asked for.
    if (Renderer::Install(*m_engine, rs) != RenderBackendKind::OpenGL)
    {
        GTEST_SKIP() << "the OpenGL renderer could not start here";
    }
    EXPECT_TRUE(RunAndCapture(*m_engine, *m_window, shot, &error)) << error;
    // A rough check that an image was written; its pixels are not compared.
    EXPECT_GT(std::filesystem::file_size(shot.path), 100u);
    // The capture does not create missing folders, and its error names the path that failed.
    shot.path = m_folder + "/no/such/dir/shot.png";
    EXPECT_FALSE(RunAndCapture(*m_engine, *m_window, shot, &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos);
}

TEST(ScreenshotSize, ParsesWidthByHeight)
{
    struct Case
    {
        const char* text;
        bool ok;
        int w, h;
    };
    // Either case of the separator is accepted. "10x10" and "99999x10" are well formed but refused
    // for their size, and trailing text such as "x2" spoils an otherwise good size.
    const Case cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"540", false, 0, 0},
                          {"540x", false, 0, 0},       {"x960", false, 0, 0},           {"10x10", false, 0, 0},
                          {"540x960x2", false, 0, 0},  {"-5x960", false, 0, 0},         {"99999x10", false, 0, 0}};
    for (const Case& c : cases)
    {
        // Starting from -1 shows that a successful parse really wrote both values; after a failure
        // they are left unchecked.
        int w = -1, h = -1;
        EXPECT_EQ(ParseSize(c.text, w, h), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}
