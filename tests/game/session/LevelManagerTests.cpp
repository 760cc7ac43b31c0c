// The level manager: the designed phase, the first repeat (shuffle, "FirstRepeat", the stored
// order), win and replay in the repeat phase, the reshuffle after the last position, repeated ids,
// a negative or stale stored position, and what LevelPrefab.Init does to the placed level.
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/progress/GameDataManager.h"
#include "game/session/LevelManager.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace engine;

namespace
{
/// Registers "Levels/Level_<id>": a pooled level asset with a start point and a destination.
std::string RegisterLevel(int id, float fov = 0.0f, bool withDestination = true)
{
    // The same path serves as the prefab's registered name, the pool's asset name and the entry in
    // the level list, so all three must come from here.
    const std::string path = "Levels/Level_" + std::to_string(id);
    // The builder captures by value because it can run after this function has returned.
    // Registering a path a second time replaces the first builder, which the LevelPrefab tests use
    // to swap a level.
    Resources::RegisterPrefab(path,
                              [=](GameObject& root)
                              {
                                  root.SetTag("EnvBlock");
                                  root.AddComponent<PoolItem>()->minCount = 1;
                                  auto* level = root.AddComponent<LevelPrefab>();
                                  GameObject* start = GameObject::Create("InitPosition", &root.GetTransform());
                                  level->InitPosition = start;
                                  if (withDestination)
                                  {
                                      GameObject* destination =
                                          GameObject::Create("FinalDestination", &root.GetTransform());
                                      // The offset is local to the root. A level is placed at the
                                      // origin, so the world position is also (0, 0, 40), as a
                                      // test below checks.
                                      destination->GetTransform().SetLocalPosition({0, 0, 40});
                                      level->FinalDestinationLocation = destination;
                                  }
                                  // 0 means that the level leaves the camera's field of view
                                  // alone.
                                  level->ForceCameraFOV = fov;
                              });
    return path;
}

/// The managers a level load needs, kept across scene loads, with levels `ids` in the list.
struct LevelScene
{
    // Declared first because members are initialised in declaration order: the harness must be up
    // before the constructor body creates any object.
    testing_support::GameHarness game{{.boot = false}};
    GameDataManager* data = nullptr;
    ObjectPool* pool = nullptr;
    LevelManager* levels = nullptr;

    // The order matters. The level list is filled, beforeInit may then change the list or the
    // prefabs, and only after that do the managers read them in Init. The level manager is
    // initialised last, once the pool reports that it is filled.
    explicit LevelScene(const std::vector<int>& ids, const std::function<void(LevelScene&)>& beforeInit = {})
    {
        GameObject* managers = GameObject::Create("Managers");
        // Load replaces the scene, and the three raw pointers kept here stay valid only because
        // the managers' common parent is exempt from that.
        GameObject::DontDestroyOnLoad(managers);
        data = GameObject::Create("GameDataManager", &managers->GetTransform())->AddComponent<GameDataManager>();
        pool = GameObject::Create("ObjectPool", &managers->GetTransform())->AddComponent<ObjectPool>();
        levels = GameObject::Create("LevelManager", &managers->GetTransform())->AddComponent<LevelManager>();
        for (int id : ids)
        {
            const std::string path = RegisterLevel(id);
            pool->AddAsset(path);
            levels->LevelsList.push_back(LevelData{id, path});
        }
        if (beforeInit)
        {
            beforeInit(*this);
        }
        data->Init({});
        bool filled = false;
        pool->Init([&] { filled = true; });
        // The pool may need several steps to fill, and its callback writes to a local, so the wait
        // has to end inside this constructor. Running out of the 200 steps is recorded as a
        // failure, but construction goes on.
        EXPECT_TRUE(game.StepUntil([&] { return filled; }, 200));
        levels->Init({});
    }
    /// Loads the main scene as the level loader does (pooled objects back first); returns the
    /// name of the level asset shown.
    std::string Load()
    {
        pool->DisablePoolItems();
        SceneManager::LoadSceneAsync("MainLevel");
        // The load is asynchronous; these steps let it finish and the level be placed before its
        // name is read.
        game.Step(2);
        // An empty name means that no level is in play, which the test with an empty list relies
        // on.
        return levels->CurrLevelScript() ? levels->CurrLevelScript()->GetGameObject().GetName() : "";
    }
    std::string NameOf(int id) const { return "Level_" + std::to_string(id); }
    PlayerData& Player() { return *data->GetPlayerData(); }
    // Returns a copy, so an order taken before a load can be compared with the one after it. No
    // stored order reads as an empty one.
    std::vector<int32_t> Order() { return Player().availableLevelIDS.value_or(std::vector<int32_t>{}); }
    // The default of -100 marks a missing key and can't be confused with position 0 or with the -3
    // that a test stores.
    int Iterator() const { return PlayerPrefs::GetInt(LevelManager::LevelIteratorKey, -100); }
};

// Counts up from 1 without gaps, so Ids(3) is 1, 2, 3 and a player level above count lies past the
// end of the list.
std::vector<int> Ids(int count)
{
    std::vector<int> ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}
} // namespace

TEST(LevelManager, TheDesignedPhaseShowsTheSavedLevelAndLeavesTheRepeatOrderAlone)
{
    LevelScene scene(Ids(3));
    // Level 2 of 3 is still inside the list, so the saved level itself picks the asset.
    scene.Player().Level = 2;
    EXPECT_EQ(scene.Load(), "Level_2");
    EXPECT_FALSE(scene.levels->levelLoadedRandomly);
    // Winning and replaying move the position only in the repeat phase. Here they must leave no
    // trace, which the three checks below confirm: no first-repeat mark, no stored position, no
    // order.
    scene.levels->LevelFinished();
    scene.levels->ReloadLevel();
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::FirstRepeatKey, 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(LevelManager::LevelIteratorKey));
    EXPECT_FALSE(scene.Player().availableLevelIDS.has_value());
    // The last level of the list still belongs to the designed phase; repeating begins at list
    // size plus one.
    scene.Player().Level = 3;
    EXPECT_EQ(scene.Load(), "Level_3");
    // The asset stands at the origin and is the one in play.
    EXPECT_EQ(scene.levels->CurrLevelScript()->GetTransform().GetPosition(), Vec3::Zero);
}

TEST(LevelManager, TheFirstRepeatShufflesEveryLevelStoresTheOrderAndShowsItsFirstEntry)
{
    LevelScene scene(Ids(20));
    // 21 is the first level past a list of 20, so this load is the one that starts the repeat
    // phase.
    scene.Player().Level = 21;
    LogCapture log;
    const std::string shown = scene.Load();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "First time repeat, shuffling"));
    EXPECT_TRUE(scene.levels->levelLoadedRandomly);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::FirstRepeatKey, 0), 1);
    EXPECT_EQ(scene.Iterator(), 0);
    std::vector<int32_t> order = scene.Order();
    ASSERT_EQ(order.size(), 20u);
    EXPECT_EQ(shown, scene.NameOf(order[0]));
    // Sorting a copy and comparing it with 1 to 20 proves that each level occurs exactly once.
    // Whether the order really differs from the sorted one is left unchecked, as a shuffle may
    // return any order.
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<int> all = Ids(20);
    EXPECT_EQ(sorted, std::vector<int32_t>(all.begin(), all.end()));
    // The order is in the save file, so it survives a restart.
    EXPECT_EQ(progress_test::ReadSave(scene.game.DataDir()).playerData->availableLevelIDS, order);

    // A second repeat load keeps the order (no new shuffle).
    log.Clear();
    // The log was cleared just before, so a shuffle message found now could only come from this
    // second load.
    scene.Load();
    EXPECT_FALSE(log.Contains(LogLevel::Info, "shuffling"));
    EXPECT_EQ(scene.Order(), order);
}

TEST(LevelManager, WinningThenReplayingShowsTheSameRepeatLevelAndPositionZeroStaysZero)
{
    LevelScene scene(Ids(5));
    scene.Player().Level = 9;
    const std::string first = scene.Load();
    const std::vector<int32_t> order = scene.Order();

    // Replaying goes one position back, but not below 0.
    scene.levels->ReloadLevel(); // replay at position 0 (after a loss or a win at 0 undone)
    EXPECT_EQ(scene.Iterator(), 0);
    // The position lives both in the preferences and in this field, and the two have to agree.
    EXPECT_EQ(scene.levels->levelIterator, 0);

    scene.levels->LevelFinished(); // won: on to position 1
    EXPECT_EQ(scene.Iterator(), 1);
    // Replaying undoes the step made by the win, 1 back to 0, so the next load shows the level
    // just won and not its successor.
    scene.levels->ReloadLevel(); // replay right after the win: back to 0
    EXPECT_EQ(scene.Iterator(), 0);
    EXPECT_EQ(scene.Load(), first);

    // Without a replay the win stands: the position goes from 0 to 1, and the load takes the
    // second entry of the unchanged order.
    scene.levels->LevelFinished();
    EXPECT_EQ(scene.Load(), scene.NameOf(order[1]));
    EXPECT_EQ(scene.Order(), order);
}

TEST(LevelManager, AfterTheLastPositionHasBeenWonTheNextLoadReshufflesAndStartsAtZero)
{
    LevelScene scene(Ids(3));
    scene.Player().Level = 4;
    scene.Load();
    // Three wins take the position from 0 to 3, one past the last entry of a list of three. That
    // value is stored as it is; the reshuffle and the return to 0 happen in the next load.
    for (int i = 0; i < 3; ++i)
    {
        scene.levels->LevelFinished();
    }
    ASSERT_EQ(scene.Iterator(), 3);
    LogCapture log;
    const std::string shown = scene.Load();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Nth repeat with level iterator, shuffling"));
    EXPECT_EQ(scene.Iterator(), 0);
    // The order is read after the load because the reshuffle has replaced the earlier one.
    EXPECT_EQ(shown, scene.NameOf(scene.Order()[0]));
}

TEST(LevelManager, ANegativeStoredPositionIsRepairedWithItsMessage)
{
    LevelScene scene(Ids(4));
    scene.Player().Level = 10;
    scene.Load();
    const std::vector<int32_t> order = scene.Order();
    // Written straight to the preferences, past the level manager: the next load goes by the
    // stored position, not by the one held in memory.
    PlayerPrefs::SetInt(LevelManager::LevelIteratorKey, -3);
    LogCapture log;
    EXPECT_EQ(scene.Load(), scene.NameOf(order[0]));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level Iterator is negative. Should not happen. falling back to 0"));
    EXPECT_EQ(scene.Iterator(), 0);
    EXPECT_EQ(scene.Order(), order); // repaired, not reshuffled
}

TEST(LevelManager, AStoredOrderNamingALevelThatIsGoneIsReplacedInsteadOfFailing)
{
    LevelScene scene(Ids(3));
    scene.Player().Level = 7;
    // With the first repeat marked as done, the load goes to the stored order instead of making
    // the first shuffle. Its first entry, 9, is not among levels 1 to 3.
    PlayerPrefs::SetInt(LevelManager::FirstRepeatKey, 1);
    scene.Player().availableLevelIDS = std::vector<int32_t>{9, 2, 1};
    LogCapture log;
    const std::string shown = scene.Load();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the repeat order names a level that does not exist"));
    EXPECT_EQ(shown, scene.NameOf(scene.Order()[0]));
    // The replacement covers all three levels again, so the unknown id is not merely dropped from
    // the old order.
    EXPECT_EQ(scene.Order().size(), 3u);
}

TEST(LevelManager, ARepeatedIdKeepsTheFirstEntry)
{
    LogCapture log;
    // The capture starts before the scene because the warning is raised while the scene is
    // constructed. The second entry for id 2 points to another asset, so the checks below can tell
    // which entry was kept.
    LevelScene scene({1, 2}, [](LevelScene& s) { s.levels->LevelsList.push_back(LevelData{2, "Levels/Level_1"}); });
    ASSERT_EQ(scene.levels->LevelsDict.size(), 2u);
    EXPECT_EQ(scene.levels->LevelsDict.at(2).LevelPrefab, "Levels/Level_2");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a second level with id 2"));
    scene.Player().Level = 2;
    EXPECT_EQ(scene.Load(), "Level_2");
}

TEST(LevelManager, AnEmptyLevelListInTheRepeatPhaseShowsNothingAndSaysSo)
{
    // In an empty list any level number lies past the end, so the load takes the repeat path
    // without the player's level being set.
    LevelScene scene({});
    LogCapture log;
    EXPECT_EQ(scene.Load(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the level list is empty"));
}

TEST(LevelPrefab, InitAnnouncesTheLevelAndForcesTheFieldOfViewOnlyWhenSet)
{
    // The swap happens before the pool is initialised, so the pool fills itself with the new
    // version of level 2.
    LevelScene scene({1, 2},
                     [](LevelScene&)
                     {
                         RegisterLevel(2, 70.0f); // replaces level 2 with one that forces the camera
                     });
    int announced = 0;
    Connection c(LevelPrefab::onLevelInit, [&] { ++announced; });
    scene.Player().Level = 1;
    scene.Load();
    ASSERT_NE(Camera::main(), nullptr);
    // Read while level 1, which forces nothing, is in play. The last check makes sure this value
    // is not 70 already, or the camera check would prove nothing.
    const float rigFov = Camera::main()->fieldOfView;
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(scene.levels->CurrLevelScript()->FinalDestinationPosition(), (Vector3{0, 0, 40}));
    scene.Player().Level = 2;
    scene.Load();
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(Camera::main()->fieldOfView, 70.0f);
    EXPECT_NE(rigFov, 70.0f);
}

TEST(LevelPrefab, AMissingDestinationIsNamedAndTheLevelIsStillAnnounced)
{
    // Level 1 is registered again without a destination; the field of view is spelled out only to
    // reach the third parameter.
    LevelScene scene({1}, [](LevelScene&) { RegisterLevel(1, 0.0f, false); });
    int announced = 0;
    Connection c(LevelPrefab::onLevelInit, [&] { ++announced; });
    LogCapture log;
    EXPECT_EQ(scene.Load(), "Level_1");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelPrefab 'Level_1' has no destination location"));
    // The error does not cut Init short, so listeners still hear about the level.
    EXPECT_EQ(announced, 1);
}
