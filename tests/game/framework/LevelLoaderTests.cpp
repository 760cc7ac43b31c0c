// The level loader: event order and arguments, the callback, the loading screen and its fades,
// pooled objects taken back behind it, loading objects that hold it, the sound stopped by a load.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;

namespace
{
// Drives the level loader in a game booted to its main level, watching its events, loading screen,
// object pool and audio flag. A load raises its before event inside the call; the scene change,
// the after event and the callback follow over later frames, with the screen fading in before and
// out after if it was asked for. The tests therefore step frames until a condition holds, up to a
// limit. Each test gets a new fixture and so its own harness.
class LevelLoaderTest : public ::testing::Test
{
protected:
    // A failed boot is fatal here, and gtest then skips the test body, so no test runs on a
    // half-booted game.
    void SetUp() override { ASSERT_TRUE(game.BootToMainLevel()); }
    GameHarness game;
    LevelLoader& loader() { return *LevelLoader::Instance(); }
    bool ScreenShown() { return loader().levelLoadingScreen && loader().levelLoadingScreen->ActiveSelf(); }
};
} // namespace

TEST_F(LevelLoaderTest, RaisesBeforeThenAfterThenRunsTheCallbackOnce)
{
    std::vector<std::string> events;
    Connection before(LevelLoader::beforeLevelLoad, [&](std::string s) { events.push_back("before:" + s); });
    Connection after(LevelLoader::afterLevelLoad, [&](std::string s) { events.push_back("after:" + s); });
    Time::SetTimeScale(0.0f);

    loader().LoadLevel(GameLevels::SkinSelector, true, [&] { events.push_back("callback"); });
    EXPECT_EQ(events, (std::vector<std::string>{"before:SkinSelector"})) << "raised inside the call";
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "a paused game is un-paused";
    ASSERT_TRUE(game.StepUntil([&] { return events.size() == 3; }, 60));
    EXPECT_EQ(events, (std::vector<std::string>{"before:SkinSelector", "after:SkinSelector", "callback"}));
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "SkinSelector");
    EXPECT_EQ(loader().prevLevel, "MainLevel");

    // Loading the active scene again loads it afresh; the old callback does not run again.
    Ref<GameObject> oldRoot = SceneManager::GetActiveScene().GetRootObjects().front().get();
    loader().LoadLevel(GameLevels::SkinSelector, false, nullptr);
    // The second load adds a before and an after event, which makes 5; a repeated callback would
    // have added another.
    ASSERT_TRUE(game.StepUntil([&] { return events.size() == 5; }, 60));
    EXPECT_EQ(events.back(), "after:SkinSelector");
    // The name of the scene has not changed, so the loss of its old root is what proves a fresh
    // load.
    EXPECT_FALSE(oldRoot.IsValid());
}

TEST_F(LevelLoaderTest, ALoadStopsEverySoundThroughTheAudioManagersHook)
{
    AudioManager* audio = AudioManager::Instance();
    // The boot starts a stop of its own. Without waiting it out, the flag could be true below for
    // that reason alone.
    ASSERT_TRUE(game.StepUntil([&] { return !audio->isBusyStoppingAudioSources; }, 120)) << "the boot's stop ends";
    loader().LoadLevel(GameLevels::MainLevel, false, nullptr);
    EXPECT_TRUE(audio->isBusyStoppingAudioSources) << "the stop starts with the load";

    // Without the hook a load stops nothing (and makes no audio manager of its own).
    ASSERT_TRUE(game.StepUntil([&] { return !audio->isBusyStoppingAudioSources; }, 120));
    // The call returns a reference to the stored hook, so this assignment removes it and LoadLevel
    // has to cope with an empty one.
    LevelLoader::stopAllAudio() = nullptr;
    loader().LoadLevel(GameLevels::MainLevel, false, nullptr);
    EXPECT_FALSE(audio->isBusyStoppingAudioSources);
    EXPECT_EQ(FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST_F(LevelLoaderTest, FadesTheLoadingScreenInBeforeAndOutAfterTheLoad)
{
    // The two fades take 0.4 s, or 24 frames at 60 a second, and the load one more, so the limit
    // of 40 below leaves room.
    loader().LoadLevel(GameLevels::MainLevel, true, nullptr);
    game.Step();
    EXPECT_TRUE(ScreenShown());
    float alpha = loader().levelLoadingScript->cg->GetAlpha();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    // 0.1 s in, one frame to load, 0.3 s out.
    ASSERT_TRUE(game.StepUntil([&] { return !ScreenShown(); }, 40));
    EXPECT_EQ(loader().levelLoadingScript->cg->GetAlpha(), 0.0f);
}

TEST_F(LevelLoaderTest, WithoutTheLoadingScreenPooledObjectsStayOut)
{
    Resources::RegisterPrefab("Test/Crate",
                              [](GameObject& root)
                              {
                                  root.SetTag("Misc");
                                  root.AddComponent<PoolItem>();
                              });
    // Registers the crate by hand: the asset, its details, an empty free set under its tag, and
    // its path. As the set is empty, the take below has to make a new instance.
    ObjectPool* pool = ObjectPool::Instance();
    pool->AddAsset("Test/Crate");
    pool->assetDetailsDict["Test/Crate"] = pool->assetDetails.back();
    pool->itemPool["Misc"]["Crate"] = {};
    pool->prefabPathDict["Crate"] = "Test/Crate";
    Ref<GameObject> crate = pool->GetItemFromPool("Misc", "Crate");
    ASSERT_TRUE(crate.IsValid());

    loader().LoadLevel(GameLevels::MainLevel, false, nullptr);
    game.Step(3);
    EXPECT_FALSE(ScreenShown());
    EXPECT_TRUE(crate->ActiveSelf()) << "no bulk return without the loading screen";

    loader().LoadLevel(GameLevels::MainLevel, true, nullptr);
    game.Step(10);
    EXPECT_FALSE(crate->ActiveSelf()) << "taken back while the screen covers the view";
}

TEST_F(LevelLoaderTest, ARegisteredLoadingObjectHoldsTheLoadingScreen)
{
    GameObject* holder = GameObject::Create("Holder");
    // A load destroys the objects of the old scene, so the holder must be kept across it to go on
    // holding the screen.
    GameObject::DontDestroyOnLoad(holder);
    LevelLoader::RegisterLoadingObject(holder);
    LevelLoader::RegisterLoadingObject(holder); // once only
    EXPECT_EQ(LevelLoader::loadingObjects().size(), 1u);

    loader().LoadLevel(GameLevels::MainLevel, true, nullptr);
    // 120 frames are 2 s, far beyond the 25 or so that a load needs when nothing holds it.
    game.Step(120);
    EXPECT_TRUE(ScreenShown()) << "however long the scene took";
    LevelLoader::UnregisterLoadingObject(holder);
    ASSERT_TRUE(game.StepUntil([&] { return !ScreenShown(); }, 40));
}
