// The whole game wired together: the engine with every service installed into it (input, tweens,
// physics, navigation, the window and renderer, sound, haptics), the game's scenes and prefabs
// registered, and the start-up scene booted. The program and the test harness run it.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class Window;
} // namespace engine

/// Where the game draws.
enum class WindowMode
{
    None,     ///< nowhere (headless runs and tests): the null renderer
    Visible,  ///< a window on the desktop
    Offscreen ///< an invisible window, for screenshots without a display
};

struct RuntimeOptions
{
    std::string dataDir;    ///< persistent-data folder (created if missing)
    std::uint32_t seed = 0; ///< random seed
    bool headless = true;   ///< no sound device, fixed frame time
    WindowMode window = WindowMode::None;
    int windowWidth = 540; ///< window size in screen coordinates
    int windowHeight = 960;
    int screenWidth = 1080;  ///< pixels
    int screenHeight = 1920; ///< pixels
    std::string assetsDir;   ///< the assets folder; empty = found by FindOwnAssetsFolder()
    bool loadLevels = true;  ///< read the designed levels of the assets folder into the level list
};

/// Creates the data folder when missing; returns "" when it is a folder the game can write into,
/// else one line saying what is wrong (it is a file, it cannot be created, it is read-only).
std::string PrepareDataFolder(const std::string& folder);

class GameRuntime
{
public:
    /// Fixed frame time of headless runs, seconds.
    static constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

    explicit GameRuntime(const RuntimeOptions& options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Loads the start-up scene ("SplashScreen"); the game goes on from there frame by frame.
    void Boot();
    /// Advances one frame.
    void Step(float frameSeconds = kHeadlessFrameSeconds);
    /// Sends the quit notifications and writes what is pending (call once before destruction).
    void Shutdown();
    /// Opens an invisible window of `width`×`height` with the OpenGL renderer on a runtime made
    /// without one, so the next frame is drawn (a headless play's last picture). False, with
    /// WindowError() saying why, when it cannot open or a window is already there.
    bool OpenOffscreenWindow(int width, int height);

    engine::Engine& GetEngine() { return *m_engine; }
    /// The window, or null when there is none (or it could not open).
    engine::Window* GetWindow() { return m_window; }
    /// The assets folder the runtime reads (sounds, data).
    const std::string& AssetsFolder() const { return m_assetsFolder; }
    /// Why no designed level could be read (empty when they were, or were not asked for).
    const std::string& LevelsError() const { return m_levelsError; }
    /// Why the window could not open (empty when it did or none was asked for).
    const std::string& WindowError() const { return m_windowError; }

private:
    void OpenWindow(bool offscreen, int width, int height);

    std::unique_ptr<engine::Engine> m_engine; ///< owns every service installed below
    engine::Window* m_window = nullptr;       ///< installed into the engine
    std::string m_assetsFolder;
    std::string m_levelsError;
    std::string m_windowError;
};
