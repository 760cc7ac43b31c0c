/*
 * Drives start-up from two coroutines that run side by side. One walks the hierarchy under
 * SingletonsParent and calls Init on each manager it finds, waiting for that manager's callback
 * before it moves on. The other waits for the start-up registry's pending list to empty and then
 * loads the main level. A manager therefore has to do both, call back and unregister, for start-up
 * to finish.
 */
#include "game/framework/UISplashScreen.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/framework/GameLevels.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/LevelLoader.h"

using namespace engine;

void UISplashScreen::ShowProgress(std::size_t pending)
{
    if (UISplashScreen* splash = Instance(); splash && splash->LoadingBarSlider)
    {
        ui::Slider& bar = *splash->LoadingBarSlider;
        // With a maximum of 5, a pending count of 5 puts the bar at 1 and a pending count of 1
        // fills it at 5.
        bar.SetValue(bar.GetMaxValue() - static_cast<float>(pending) + 1.0f);
    }
}

void UISplashScreen::Awake()
{
    *s_instance = this;
    // The subscription is made once per run and is not tied to this object: ShowProgress looks up
    // the current splash screen. Subscribing again in a second Awake would handle every report
    // twice.
    if (!*s_followsRegistry)
    {
        *s_followsRegistry = true;
        StartUpRegistry::onUnRegister.Subscribe([](GameObject*, std::size_t pending) { ShowProgress(pending); });
    }
    if (LoadingBarSlider)
    {
        LoadingBarSlider->SetValue(0.0f);
    }
    Application::SetBackgroundLoadingPriority(ThreadPriority::Low);
}

void UISplashScreen::Start() { StartRoutine(StartUpRoutine()); }

Routine UISplashScreen::StartUpRoutine()
{
    co_await WaitForSeconds{0.5f};
    StartRoutine(OrderedInitialisation());
    if (LoadingBarSlider)
    {
        LoadingBarSlider->SetMinValue(0.0f);
        LoadingBarSlider->SetMaxValue(static_cast<float>(singletonList().size()));
    }
    // Checked once per frame, starting now.
    while (!singletonList().empty())
    {
        co_await NextFrame{};
    }
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, nullptr);
}

Routine UISplashScreen::OrderedInitialisation()
{
    callByOrderGameObjects.clear();
    if (SingletonsParent)
    {
        SingletonsParent->VisitDepthFirst(false,
                                          [this](const GameObject& go)
                                          {
                                              callByOrderGameObjects.push_back(
                                                  Ref<GameObject>(const_cast<GameObject*>(&go)));
                                              return true;
                                          });
    }
    // Each callback holds its own share of the flag, so it can still write to it if this component
    // is gone.
    std::shared_ptr<bool> loaded = m_loaded;
    for (std::size_t i = 0; i < callByOrderGameObjects.size(); ++i)
    {
        *loaded = false;
        GameObject* node = callByOrderGameObjects[i].Get();
        IInitCallBack* manager = node ? node->GetComponent<IInitCallBack>() : nullptr;
        if (manager)
        {
            Log::Info("Start-up: initialising " + TypeNameOf(typeid(*manager)) + " on '" + node->GetName() + "'");
            manager->Init([loaded] { *loaded = true; });
        }
        // Every node takes at least one frame, with or without a manager.
        co_await NextFrame{};
        if (manager && !*loaded)
        {
            while (!*loaded)
            {
                co_await NextFrame{};
            }
            co_await NextFrame{};
        }
    }
    Log::Info("Start-up: every manager initialised");
    if (gameDataLoaded.HasListeners())
    {
        gameDataLoaded.Raise();
    }
}
