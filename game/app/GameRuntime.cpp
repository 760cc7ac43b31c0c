/*
 * Puts the engine together in one constructor and then drives it frame by frame. The constructor
 * creates the engine, installs the services, settles on an assets folder and sets up sounds,
 * tuning, skins, scenes and levels; Boot then loads the first scene and Step advances the engine.
 * Missing assets, sounds or levels are logged, and a window that cannot open leaves its reason in
 * m_windowError, so construction carries on and the caller has to ask.
 */
#include "game/app/GameRuntime.h"

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"
#include "game/app/AssetsFolder.h"
#include "game/app/CrowdSessionPlay.h"
#include "game/app/GameVersion.h"
#include "game/app/VibrationMoments.h"
#include "game/assets/prefabs/LevelFromFile.h"
#include "game/assets/scenes/GameContent.h"
#include "game/crowd/UpgradesDataFile.h"
#include "game/framework/GameLevels.h"
#include "game/session/GameTuningFiles.h"
#include "game/ui/skins/SkinCatalogue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

GameRuntime::GameRuntime(const RuntimeOptions& options)
{
    engine::EngineSettings settings;
    settings.dataFolder = options.dataDir;
    settings.version = kGameVersion;
    settings.seed = options.seed;
    settings.headless = options.headless;
    settings.screenWidth = options.screenWidth;
    settings.screenHeight = options.screenHeight;
    m_engine = std::make_unique<engine::Engine>(settings);
    ISessionPlay::Install(std::make_unique<CrowdSessionPlay>()); // what the session asks of the play
    FollowVibrationMoments();                                    // what the vibration manager follows
    engine::Input::Install(*m_engine);
    engine::ui::EventSystem::Install(*m_engine); // touches go to the interface first
    m_engine->Install(std::make_unique<engine::TweenService>(*m_engine));
    engine::PhysicsWorld::Install(*m_engine);
    engine::NavMeshWorld::Install(*m_engine);
    // With WindowMode::None neither a window nor a renderer is installed here; OpenOffscreenWindow
    // can add them later.
    if (options.window != WindowMode::None)
    {
        OpenWindow(options.window == WindowMode::Offscreen, options.windowWidth, options.windowHeight);
    }
    m_engine->Install(std::make_unique<engine::AudioDevice>(*m_engine));
    m_engine->Install(std::make_unique<engine::Haptics>(*m_engine));
    m_assetsFolder = options.assetsDir;
    if (m_assetsFolder.empty())
    {
        AssetsLookup lookup = FindOwnAssetsFolder();
        m_assetsFolder = lookup.folder;
        if (m_assetsFolder.empty())
        {
            std::string places;
            for (const std::string& place : lookup.tried)
            {
                places += (places.empty() ? "" : "; ") + place;
            }
            engine::Log::Error("No assets folder found (one holding " + std::string(kAssetsMarker) + "); looked in " +
                               places + ". Set SWARMLINE_ASSETS to the folder.");
            // With an empty folder the paths below would start at the root of the file system: ""
            // + "/tuning" is "/tuning".
            m_assetsFolder = SWARMLINE_SOURCE_ASSETS;
        }
    }
    if (engine::InstallAudioClips(m_assetsFolder) == 0)
    {
        engine::Log::Warning("No sounds found in '" + m_assetsFolder + "/audio'; the game runs silently");
    }
    UpgradesDataFile::Install(m_assetsFolder + "/tuning");
    GameTuningFiles::Install(m_assetsFolder + "/tuning");
    SkinCatalogue::Install(m_assetsFolder + "/data"); // read by the debug menu only
    GameContent::RegisterAll();
    // When loadLevels is false the && stops before LoadFolder, so m_levelsError stays empty and
    // nothing is logged.
    if (options.loadLevels && !LevelFromFile::LoadFolder(m_assetsFolder + "/levels", m_levelsError))
    {
        engine::Log::Error(m_levelsError);
    }
}

// Ends in one of two states: an open window with a renderer installed after it and m_window set,
// or no window, a null m_window and the reason in m_windowError.
void GameRuntime::OpenWindow(bool offscreen, int width, int height)
{
    engine::WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.offscreen = offscreen;
    m_window = &m_engine->Install(std::make_unique<engine::Window>(ws)); // before the renderer that draws on it
    if (m_window->IsOpen())
    {
        engine::RendererSettings rs;
        rs.backend = engine::RenderBackendKind::OpenGL;
        engine::Renderer::Install(*m_engine, rs);
    }
    else
    {
        // The text is copied while the window is still installed. The engine owns the window and
        // m_window only borrows it, so the pointer is cleared after the uninstall.
        m_windowError = m_window->Error();
        m_engine->Uninstall(m_window);
        m_window = nullptr;
    }
}

bool GameRuntime::OpenOffscreenWindow(int width, int height)
{
    if (m_window != nullptr)
    {
        m_windowError = "a window is already open";
        return false;
    }
    // Drops the reason left by an earlier failed try, so that a success does not keep reporting
    // it.
    m_windowError.clear();
    OpenWindow(true, width, height);
    // An open window is not enough, as the renderer may be running on another backend. The window
    // stays installed in that case, so GetWindow() still returns it although the result is false.
    if (m_window != nullptr && engine::Renderer::Backend() != engine::RenderBackendKind::OpenGL)
    {
        m_windowError = "no OpenGL renderer could start (" + engine::Renderer::Description() + ")";
        return false;
    }
    return m_window != nullptr;
}

std::string PrepareDataFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    // The calls that take ec report failure through it instead of throwing, which lets a problem
    // come back as one line of text.
    std::error_code ec;
    const std::string what = "the data folder '" + folder + "'";
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
    {
        return what + " is not a folder";
    }
    // create_directories returns false for a folder that already exists, so is_directory is asked
    // first. Missing parent folders are created too.
    if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))
    {
        return what + " cannot be created: " + (ec ? ec.message() : std::string("unknown reason"));
    }
    // Creating a file in a folder takes both write and search permission, hence the two flags.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
    {
        return what + " cannot be written to: " + std::strerror(errno);
    }
    return {};
}

GameRuntime::~GameRuntime()
{
    // The engine destroys every object, then its services in reverse order of installation.
    Shutdown();
    // Members are destroyed in reverse order of declaration, which would leave the engine until
    // last; the reset tears it down while the other members still exist.
    m_engine.reset();
}

// Relies on the constructor having registered the scenes through GameContent::RegisterAll().
void GameRuntime::Boot() { engine::SceneManager::LoadSceneImmediate(ToString(GameLevels::SplashScreen)); }

void GameRuntime::Step(float frameSeconds) { m_engine->Step(frameSeconds); }

void GameRuntime::Shutdown()
{
    if (m_engine)
    {
        m_engine->Shutdown();
    }
}
