/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into engine
 * input, screen size and quit requests. The constructor sets the window and context handles
 * together, or leaves both null and fills the error text. PumpEvents scales pointer positions by
 * the size last stored in Screen, so UpdateScreenSize has to run whenever the window changes. The
 * mouse and the fingers share one pointer: whichever goes down first keeps it until it is
 * released.
 */
#include "engine/platform/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace engine
{

namespace
{
int g_sdlUsers = 0;

// Keys without an engine counterpart give nullopt, and PumpEvents then queues nothing for them.
std::optional<Key> MapKey(SDL_Keycode k)
{
    switch (k)
    {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}
} // namespace

Window::Window(const WindowSettings& settings) : m_settings(settings)
{
    // This has to come before SDL_InitSubSystem, which reads the variable when it picks the video
    // driver.
    if (settings.offscreen)
    {
        // Only when the caller has not chosen a driver: tests set it in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // the mouse is not a finger
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // and a finger is not the mouse: we map both
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        m_error = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    ++g_sdlUsers;
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
    {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (settings.offscreen)
    {
        flags |= SDL_WINDOW_HIDDEN;
    }
    // A zero or negative size in the settings is raised to 1.
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!window)
    {
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        m_error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        // The member handle is not set yet, so the destructor could not destroy this window.
        SDL_DestroyWindow(window);
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    // Offscreen frames never wait for vertical sync, whatever the settings say.
    SDL_GL_SetSwapInterval(settings.vsync && !settings.offscreen ? 1 : 0);
    // Stored only now that both exist, so an open window also has a context. SetFullscreen below
    // returns early without the handle.
    m_window = window;
    m_context = context;
    if (settings.fullscreen)
    {
        SetFullscreen(true);
    }
    UpdateScreenSize();
}

Window::~Window()
{
    // The context goes before the window it was created for.
    if (m_context)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window)
    {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
    if (g_sdlUsers > 0 && --g_sdlUsers == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Gives 0 when the window did not open, as DrawableHeight does.
int Window::DrawableWidth() const
{
    int w = 0, h = 0;
    if (m_window)
    {
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    }
    return w;
}

int Window::DrawableHeight() const
{
    int w = 0, h = 0;
    if (m_window)
    {
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    }
    return h;
}

// Stores the drawable size and the dots per inch in Screen. Needs an open window: unlike the
// public methods it does not test the handle, so its callers must.
void Window::UpdateScreenSize()
{
    auto* window = static_cast<SDL_Window*>(m_window);
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    float dpi = 96.0f;
    float ddpi = 0.0f;
    // The display's diagonal DPI is preferred. Without it, the ratio of drawable pixels to window
    // units scales a base of 96: 1080 pixels across a 540 unit window give 192. With a window
    // width of 0 it stays 96.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
    {
        dpi = ddpi;
    }
    else if (ww > 0)
    {
        dpi = 96.0f * static_cast<float>(w) / static_cast<float>(ww);
    }
    Screen::SetSize(w, h, dpi);
}

void Window::SetFullscreen(bool fullscreen)
{
    if (!m_window)
    {
        return;
    }
    // The flag follows only a switch SDL accepted, so the next F11 toggles from the real state.
    // Desktop fullscreen keeps the display's resolution and resizes the window to it.
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
        0)
    {
        m_fullscreen = fullscreen;
    }
    UpdateScreenSize();
}

bool Window::PumpEvents()
{
    // A window that never opened reports false, the same answer as a quit.
    if (!m_window)
    {
        return false;
    }
    auto* window = static_cast<SDL_Window*>(m_window);
    // Window coordinates (y down) to drawable pixels (y up).
    auto toScreen = [&](float x, float y)
    {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        // In a 540x960 window with 1080x1920 drawable pixels both scales are 2, so a click at
        // (100, 200) becomes (200, 1920 - 400) = (200, 1520).
        float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(wh, 1));
        return Vector2(x * sx, static_cast<float>(Screen::Height()) - y * sy);
    };
    // Normalised touch coordinates (0..1, y down) to drawable pixels (y up).
    auto touchToScreen = [](float x, float y)
    { return Vector2(x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())); };
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        // A quit only sets the request: the loop still drains the events queued behind it, and the
        // return value reports it afterwards.
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                Application::Quit();
            }
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            {
                UpdateScreenSize();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL made from touches are skipped, and so is a press while a
            // finger is the pointer.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && m_fingerId < 0)
            {
                m_mouseDown = true;
                Input::QueuePointerDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Queued only if the press was accepted, so each pointer up has its pointer down.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && m_mouseDown)
            {
                m_mouseDown = false;
                Input::QueuePointerUp(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves are queued with no button held too, but not while a finger is the pointer.
            if (e.motion.which != SDL_TOUCH_MOUSEID && m_fingerId < 0)
            {
                Input::QueuePointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // Only one finger is followed. A second one is ignored here, and its motion and
            // release then fail the id comparison below.
            if (m_fingerId < 0 && !m_mouseDown)
            {
                m_fingerId = static_cast<long long>(e.tfinger.fingerId);
                Input::QueuePointerDown(touchToScreen(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) == m_fingerId)
            {
                Input::QueuePointerMove(touchToScreen(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) == m_fingerId)
            {
                m_fingerId = -1;
                Input::QueuePointerUp(touchToScreen(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            // Repeats from a held key are dropped, so one press queues one key down.
            if (e.key.repeat == 0)
            {
                // F11 toggles fullscreen here and still reaches Input as a key below.
                if (e.key.keysym.sym == SDLK_F11)
                {
                    SetFullscreen(!m_fullscreen);
                }
                if (auto k = MapKey(e.key.keysym.sym))
                {
                    Input::QueueKeyDown(*k);
                }
            }
            break;
        case SDL_KEYUP:
            if (auto k = MapKey(e.key.keysym.sym))
            {
                Input::QueueKeyUp(*k);
            }
            break;
        case SDL_TEXTINPUT:
            ui::EventSystem::QueueTextInput(e.text.text); // typed text for the focused input field
            break;
        default: break;
        }
    }
    return !Application::IsQuitRequested();
}

void Window::Swap()
{
    if (m_window)
    {
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
    }
}

} // namespace engine
