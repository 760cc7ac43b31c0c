// The in-game display alone on a headless engine (1080x1920), for measuring its per-frame cost
// and allocations: the play screens' pool filled as the game fills it, "UI_MainGame" taken and
// initialised, its level bar showing level 3, and cash icons launched into the score as arrivals
// launch them. Shared by the interface benchmark and the display's allocation test.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/play/UILevelsBar.h"
#include "game/ui/play/UIMainGame.h"
#include "game/ui/play/prefabs/PlayScreens.h"

#include <filesystem>
#include <string>

struct InGameDisplayScene
{
    engine::Engine engine;
    engine::TweenService tweens{engine};
    int inputHook;
    ObjectPool* pool = nullptr;
    UIMainGame* hud = nullptr;

    explicit InGameDisplayScene(const char* folder)
        : engine(
              [&]
              {
                  engine::EngineSettings s;
                  s.dataFolder = (std::filesystem::temp_directory_path() / folder).string();
                  return s;
              }()),
          inputHook(engine::Input::Install(engine))
    {
        engine::ui::EventSystem::Install(engine);
        // The play camera, so icons leave from where the cash was earned on screen.
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition(engine::Vector3(0.0f, 30.0f, -11.0f));
        camera->GetTransform().SetEulerAngles(engine::Vector3(55.0f, 0.0f, 0.0f));
        engine::GameObject* poolObject = engine::GameObject::Create("ObjectPool");
        pool = poolObject->AddComponent<ObjectPool>();
        RegisterPlayScreens(*pool);
        bool filled = false;
        pool->Init([&] { filled = true; });
        for (int i = 0; i < 600 && !filled; ++i)
        {
            Step();
        }
        engine::GameObject* screen = pool->GetItemFromPool(GameTags::UI, "UI_MainGame");
        hud = screen ? screen->GetComponent<UIMainGame>() : nullptr;
        if (hud == nullptr)
        {
            return;
        }
        hud->Initialize();
        hud->ScoresObj->SetActive(true);
        if (engine::Transform* bar = screen->GetTransform().Find("LevelsBar"))
        {
            auto* levels = bar->GetGameObject().GetComponent<UILevelsBar>();
            levels->startlevel = UILevelsBar::BlockStart(3);
            levels->ProcessInfo(3);
        }
        for (int i = 0; i < 30; ++i) // the display's opening fade
        {
            Step();
        }
    }

    void Step() { engine.Step(1.0f / 60.0f); }

    /// Launches `count` cash icons from points spread over the road toward the score.
    void LaunchIcons(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            hud->ShowCashGainUX(engine::Vector3(static_cast<float>(i % 7) - 3.0f, 0.0f, 5.0f + static_cast<float>(i)));
        }
    }
};
