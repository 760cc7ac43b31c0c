// The game's window (SDL2) with an OpenGL 3.3 core context: portrait 540×960 by default,
// resizable, high-DPI aware, F11 toggles fullscreen, closing it asks the application to quit.
// Its events feed engine::Input (mouse button 0 and the first finger, in drawable pixels with
// the origin at the bottom-left) and engine::Screen (the drawable size). The offscreen mode draws
// without any display (SDL's offscreen driver over EGL), for screenshots and tests. SDL and GL
// headers stay in the .cpp.
#pragma once

#include <memory>
#include <string>

namespace engine
{

struct WindowSettings
{
    std::string title = "swarmline";
    int width = 540; ///< window size in screen coordinates (drawable pixels may be more)
    int height = 960;
    bool offscreen = false; ///< no visible window: SDL's offscreen video driver
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
};

class Window
{
public:
    /// Opens the window and makes its GL context current; check IsOpen() and Error().
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsOpen() const { return m_window != nullptr; }
    /// Why the window could not open (empty when it did).
    const std::string& Error() const { return m_error; }
    bool IsOffscreen() const { return m_settings.offscreen; }

    /// Reads every pending event: input goes to engine::Input, size changes to engine::Screen,
    /// a close request to Application::Quit(). Returns false once a quit was asked for.
    bool PumpEvents();
    /// Shows the frame just drawn.
    void Swap();
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return m_fullscreen; }
    /// Drawable size in pixels.
    int DrawableWidth() const;
    int DrawableHeight() const;

private:
    void UpdateScreenSize();

    WindowSettings m_settings;
    std::string m_error;
    void* m_window = nullptr;  // SDL_Window*
    void* m_context = nullptr; // SDL_GLContext
    bool m_fullscreen = false;
    long long m_fingerId = -1; ///< the finger that acts as the pointer, -1 when none
    bool m_mouseDown = false;
};

} // namespace engine
