#include "game/app/GameRuntime.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenService.h"
#include "game/assets/scenes/GameContent.h"
#include "game/framework/GameLevels.h"

GameRuntime::GameRuntime(const RuntimeOptions& options)
{
    engine::EngineSettings settings;
    settings.dataFolder = options.dataDir;
    settings.version = "0.1.0";
    settings.seed = options.seed;
    settings.headless = options.headless;
    settings.screenWidth = options.screenWidth;
    settings.screenHeight = options.screenHeight;
    m_engine = std::make_unique<engine::Engine>(settings);
    engine::Input::Install(*m_engine);
    m_tweens = std::make_unique<engine::TweenService>(*m_engine);
    GameContent::RegisterAll();
}

GameRuntime::~GameRuntime()
{
    // Objects (and their tweens' targets) go with the engine; the tween service goes last but one.
    Shutdown();
    m_engine.reset();
    m_tweens.reset();
}

void GameRuntime::Boot() { engine::SceneManager::LoadSceneImmediate(ToString(GameLevels::SplashScreen)); }

void GameRuntime::Step(float frameSeconds) { m_engine->Step(frameSeconds); }

void GameRuntime::Shutdown()
{
    if (m_engine)
    {
        m_engine->Shutdown();
    }
}
