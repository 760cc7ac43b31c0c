// The ordered start-up: managers initialised one after another in the order of the manager list,
// the progress bar, skipped inactive managers, late call-backs, and the load of "MainLevel" at the end.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Singleton.h"
#include "game/framework/StartUpRegistry.h"
#include "game/framework/UISplashScreen.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
std::vector<std::pair<std::string, std::uint64_t>> g_inits; // manager name, frame of Init

/// A test manager that calls back at once, or `delayFrames` frames later.
template <int N> class ProbeManager : public QAV_Singleton<ProbeManager<N>>, public IInitCallBack
{
public:
    int delayFrames = 0;
    void Init(std::function<void()> callBack) override
    {
        g_inits.emplace_back("Probe" + std::to_string(N), Time::FrameCount());
        if (delayFrames == 0)
        {
            CompleteInit(this->GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
            return;
        }
        this->StartRoutine(Later(std::move(callBack)));
    }

private:
    Routine Later(std::function<void()> callBack)
    {
        for (int i = 0; i < delayFrames; ++i)
        {
            co_await NextFrame{};
        }
        CompleteInit(this->GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
};

/// A start-up scene of the splash screen and the given manager objects below SingletonsParent.
struct TestSplash
{
    std::function<void(Transform& parent)> addManagers;
    void Register()
    {
        auto add = addManagers;
        SceneManager::RegisterScene("TestSplash",
                                    [add](Scene&)
                                    {
                                        GameObject* s = GameObject::Create("UISplashScreen");
                                        auto* splash = s->AddComponent<UISplashScreen>();
                                        splash->LoadingBarSlider =
                                            GameObject::Create("Bar", &s->GetTransform())->AddComponent<ui::Slider>();
                                        if (add)
                                        {
                                            GameObject* parent = GameObject::Create("SingletonsParent");
                                            add(parent->GetTransform());
                                            splash->SingletonsParent = parent;
                                        }
                                    });
    }
};

bool MainLevelRequested(const LogCapture& log) { return log.Contains(LogLevel::Info, "Loading scene 'MainLevel'"); }
} // namespace

TEST(Startup, InitialisesEveryManagerInTheOrderOfTheManagerListThenLoadsMainLevel)
{
    LogCapture log;
    GameHarness game;
    std::vector<std::string> completed; // managers in the order they reported their start-up done
    Connection done(StartUpRegistry::onUnRegister,
                    [&](GameObject* go, std::size_t) { completed.push_back(go ? go->GetName() : "(none)"); });
    ASSERT_TRUE(game.BootToMainLevel());

    // The manager list as the start-up scene laid it out: one child of SingletonsParent each.
    GameObject* parent = GameObject::Find("SingletonsParent");
    ASSERT_NE(parent, nullptr);
    std::vector<std::string> list;
    for (int i = 0; i < parent->GetTransform().GetChildCount(); ++i)
    {
        list.push_back(parent->GetTransform().GetChild(i)->GetGameObject().GetName());
    }
    ASSERT_EQ(list.size(), 23u);
    EXPECT_EQ(completed, list) << "each manager completes before the next one starts, in list order";
    auto pos = [&](const std::string& name) { return std::find(list.begin(), list.end(), name) - list.begin(); };
    EXPECT_EQ(list.front(), "LevelLoader");
    EXPECT_LT(pos("GameDataManager"), pos("GameStatistics"));
    EXPECT_LT(pos("GameManager"), pos("LevelManager"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Start-up: every manager initialised"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Scene 'MainLevel' loaded"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The managers survived the load, every one of them exactly once.
    EXPECT_EQ(FindObjectsOfType<LevelLoader>().size(), 1u);
    // No frames beyond the waits: 0.5 s splash delay (30 frames), one frame per node (24 with the
    // parent), the 0.1 s fade-in (6 frames), one frame to load, the 0.3 s fade-out (18 frames), and
    // the pool's pacing while it fills (one frame after every fifth instance).
    const int poolFrames = static_cast<int>(ObjectPool::Instance()->poolItemReferences.size()) / 5;
    EXPECT_LE(game.Frames(), 30 + 24 + 6 + 2 + 18 + 4 + poolFrames);
}

TEST(Startup, ProgressBarCountsCompletionsUpToTheMaximum)
{
    GameHarness game({.boot = false});
    TestSplash scene{[](Transform& parent)
                     {
                         GameObject::Create("A", &parent)->AddComponent<ProbeManager<1>>();
                         GameObject::Create("B", &parent)->AddComponent<ProbeManager<2>>();
                         GameObject::Create("C", &parent)->AddComponent<ProbeManager<3>>();
                     }};
    scene.Register();
    LogCapture log;
    SceneManager::LoadSceneImmediate("TestSplash");
    ui::Slider* bar = FindObjectOfType<ui::Slider>();
    ASSERT_NE(bar, nullptr);

    std::vector<float> values;
    float last = -1;
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            if (bar->GetValue() != last)
            {
                last = bar->GetValue();
                values.push_back(last);
            }
            return MainLevelRequested(log);
        },
        200));
    EXPECT_EQ(bar->GetMaxValue(), 3.0f);
    EXPECT_EQ(values, (std::vector<float>{0, 1, 2, 3}));

    // An unregistration of an object that is not pending still moves the bar (to max − 0 + 1, clamped).
    UISplashScreen::singletonList().clear();
    UISplashScreen::RegisterSingleton(&bar->GetGameObject());
    bar->SetMaxValue(5);
    bar->SetValue(0);
    UISplashScreen::UnRegisterSingleton(nullptr);
    EXPECT_EQ(bar->GetValue(), 5.0f);
    EXPECT_EQ(UISplashScreen::singletonList().size(), 1u);
}

TEST(Startup, SkipsInactiveManagersAndWaitsForLateCallbacks)
{
    g_inits.clear();
    GameHarness game({.boot = false});
    TestSplash scene{[](Transform& parent)
                     {
                         GameObject::Create("A", &parent)->AddComponent<ProbeManager<11>>()->delayFrames = 5;
                         GameObject* inactive = GameObject::Create("B", &parent);
                         inactive->AddComponent<ProbeManager<12>>();
                         inactive->SetActive(false);
                         GameObject::Create("C", &parent)->AddComponent<ProbeManager<13>>();
                     }};
    scene.Register();
    LogCapture log;
    SceneManager::LoadSceneImmediate("TestSplash");
    ASSERT_TRUE(game.StepUntil([&] { return MainLevelRequested(log); }, 200));

    ASSERT_EQ(g_inits.size(), 2u) << "the inactive manager neither registers nor initialises";
    EXPECT_EQ(g_inits[0].first, "Probe11");
    EXPECT_EQ(g_inits[1].first, "Probe13");
    // A calls back 5 frames after Init; the walk polls once per frame, then waits one frame more.
    EXPECT_EQ(g_inits[1].second - g_inits[0].second, 5u + 1u);
}

TEST(Startup, WithNoManagersTheLoadIsRequestedHalfASecondAfterTheSplashStarts)
{
    GameHarness game({.boot = false});
    TestSplash scene{nullptr};
    scene.Register();
    LogCapture log;
    SceneManager::LoadSceneImmediate("TestSplash");
    game.Step(); // the splash starts in this frame
    const double started = Time::GameTime();
    ASSERT_TRUE(game.StepUntil([&] { return MainLevelRequested(log); }, 100));
    EXPECT_NEAR(Time::GameTime() - started, 0.5, 1.0 / 60.0 + 1e-6);
    // No loader was in the scene, so one was made on the fly.
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[Singleton] An instance of LevelLoader is needed in the scene, so "
                             "'(singleton) LevelLoader (GameObject)' was created with DontDestroyOnLoad."));
}
