// Manager singletons: lookup, creation on demand, duplicates, and the persistent-object rule.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/PersistentObject.h"
#include "game/framework/QAV_Singleton.h"
#include "game/framework/UISplashScreen.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;

namespace
{
// Checks how manager components find, create and limit their single instance, and how tagged
// persistent objects are thinned out after scene loads. One of the two manager types keeps the
// inherited wake-up, which removes duplicates, while the other overrides it so that two can live
// side by side. Each test starts its own harness with boot turned off, builds the objects it
// needs, and steps the game where a removal has to take effect.
class Jukebox : public QAV_Singleton<Jukebox>
{
};

/// A manager whose Awake skips the singleton wake-up, so duplicates stay alive.
class Stubborn : public QAV_Singleton<Stubborn>
{
public:
    void Awake() override {}
};
} // namespace

TEST(Singleton, DuplicateDestroysItsObjectButStillRegisters)
{
    GameHarness game({.boot = false});
    // Held as a Ref, not a raw pointer, so that validity can still be asked after an object is
    // destroyed.
    Ref<GameObject> first = GameObject::Create("First");
    first->AddComponent<Jukebox>();
    EXPECT_TRUE(Jukebox::isCreated());
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<Jukebox>();
    // The list is read through UISplashScreen although both entries are Jukebox components, which
    // shows that different manager types share one list.
    EXPECT_EQ(UISplashScreen::singletonList().size(), 2u) << "both registered";

    game.Step();
    EXPECT_FALSE(second.IsValid()) << "the duplicate destroyed its own object";
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(Jukebox::Instance(), first->GetComponent<Jukebox>());
}

TEST(Singleton, TwoLiveInstancesAreReportedAndTheFirstIsUsed)
{
    GameHarness game({.boot = false});
    Stubborn* first = GameObject::Create("First")->AddComponent<Stubborn>();
    GameObject::Create("Second")->AddComponent<Stubborn>();
    // Opened after both objects exist, so it records only what the look-up itself logs.
    LogCapture log;
    EXPECT_EQ(Stubborn::Instance(), first);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Singleton] Something went really wrong  - there should never be more "
                                              "than 1 singleton! Reopenning the scene might fix it."));
    EXPECT_EQ(log.Count(LogLevel::Info, "[Singleton] An instance of"), 0) << "nothing is created";
}

TEST(Singleton, InstanceCreatesOneThatSurvivesSceneLoads)
{
    GameHarness game({.boot = false});
    LogCapture log;
    // No Jukebox has been added here, so the call has to make one, placing it in the persistent
    // scene.
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "(singleton) Jukebox");
    EXPECT_EQ(made->GetGameObject().GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(Jukebox::Instance(), made);
    // The count stays at 1 after two calls, so the second found the existing instance.
    EXPECT_EQ(log.Count(LogLevel::Info, "[Singleton] An instance of"), 1);
}

TEST(PersistentObjectRule, KeepsOnlyTheFirstTaggedObjectAfterALoad)
{
    GameHarness game({.boot = false});
    // The builder runs on every load, so loading the scene twice makes two tagged objects. The
    // first must outlive the second load and the newcomer must go, leaving one.
    SceneManager::RegisterScene("Twice",
                                [](Scene&)
                                {
                                    GameObject* go = GameObject::Create("Keeper");
                                    go->SetTag(Tags::GetTagFor(GameTags::PersistenObject));
                                    go->AddComponent<PersistentObject>();
                                });
    SceneManager::LoadSceneImmediate("Twice");
    SceneManager::LoadSceneImmediate("Twice");
    game.Step();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("PersistentObject").size(), 1u);
}
