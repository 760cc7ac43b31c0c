/*
 * Runs a scripted play as a coroutine: Start launches Play, which polls MainLevelReady once a
 * frame, calls PressPlay, waits a fixed number of frames and hands the stroke to a new StrokeInput
 * on the same object.
 */
#include "game/app/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/app/StrokeInput.h"
#include "game/framework/LevelLoader.h"
#include "game/session/GameManager.h"
#include "game/ui/play/UIMainMenu.h"

void AutoPlayer::Start() { StartRoutine(Play()); }

bool AutoPlayer::MainLevelReady()
{
    if (engine::SceneManager::GetActiveScene().GetName() != "MainLevel")
    {
        return false;
    }
    LevelLoader* loader = engine::FindObjectOfType<LevelLoader>();
    // A loader without a loading screen counts as ready; a missing loader does not.
    return loader && (!loader->levelLoadingScreen || !loader->levelLoadingScreen->ActiveSelf());
}

void AutoPlayer::PressPlay()
{
    if (UIMainMenu* menu = engine::FindObjectOfType<UIMainMenu>())
    {
        menu->PlayGame(); // the main menu's play action, as a player's tap runs it
        return;
    }
    GameManager::Instance()->StartGame();
}

engine::Routine AutoPlayer::Play()
{
    while (!MainLevelReady())
    {
        co_await engine::NextFrame{};
    }
    PressPlay();
    // At 1/60 s a frame, 20 frames last about 0.33 s.
    for (int i = 0; i < 20; ++i) // drawing is switched on 0.25 s after the start
    {
        co_await engine::NextFrame{};
    }
    GetGameObject().AddComponent<StrokeInput>()->Play(stroke);
}
