// The statistics: the fresh counts, the four logging rules and their events (a table of cases),
// undefined ids, restoring saved counts and dropping undefined ones, and play time added on every
// level load.
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/framework/LevelLoader.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

using namespace engine;
using namespace progress_test;
using testing_support::TempDir;

namespace
{
// Collects the gameStatUpdated events raised while it exists. The callback holds this object's
// address, so an instance must stay where it was created; a copy would keep a connection that
// fills the original's list.
struct StatEvents
{
    // Declared before the connection so that it is constructed first and destroyed last. The count
    // is read inside the callback, so an entry also shows that the stat was already updated when
    // its event was raised.
    std::vector<std::tuple<std::string, int32_t, int32_t>> seen; // (id, count after, amount)
    Connection c{GameStatistics::gameStatUpdated,
                 [this](const std::string& id, GameStat& s, int32_t a) { seen.emplace_back(id, s.Count(), a); }};
};
} // namespace

TEST(GameStatistics, AFreshInstallReadsPlayerLevelOneAndEverythingElseZero)
{
    ProgressScene scene;
    for (const char* id :
         {GameStatistics::HIGHSCORE, GameStatistics::PLAY_COUNT, GameStatistics::PLAY_TIME,
          GameStatistics::WORDS_COLLECTED, GameStatistics::PERFECT_SLIDER_STOPS, GameStatistics::LAST_PERFECT})
    {
        // Undefined ids read 0 as well, so this line alone does not show that an id is defined.
        // These six and PLAYER_LEVEL agree with the seven entries that the undefined-id test below
        // finds in the save.
        EXPECT_EQ(scene.stats->GetStatValue(id), 0) << id;
    }
    EXPECT_EQ(scene.stats->GetStatValue(GameStatistics::PLAYER_LEVEL), 1);
    auto hs = scene.stats->GetGameStat(GameStatistics::HIGHSCORE);
    EXPECT_EQ(hs->Description(), "Highscore");
    EXPECT_TRUE(hs->IsVisible());
    EXPECT_FALSE(scene.stats->GetGameStat(GameStatistics::PLAY_TIME)->IsVisible());
    // The id has a constant but no stat behind it, so the lookup gives null and a caller has to
    // check before dereferencing.
    EXPECT_EQ(scene.stats->GetGameStat(GameStatistics::GEMS_COLLECTED), nullptr);
}

TEST(GameStatistics, LoggingRules)
{
    struct Case
    {
        const char* name;
        std::function<void(GameStatistics&)> log;
        int32_t expected;
        bool raises;
        // The value handed to the logging call, not the change it made: a max of 50 against 80
        // leaves 80 and still reports 50. It is not compared when no event is expected.
        int32_t amount;
    };
    // The lambdas capture this by reference, so it has to outlive the table.
    const std::string id = GameStatistics::HIGHSCORE;
    std::vector<Case> cases = {
        {"increase", [&](GameStatistics& s) { s.LogIncreasingStat(id, 5); }, 85, true, 5},
        {"max below keeps and still raises", [&](GameStatistics& s) { s.LogMaxStat(id, 50); }, 80, true, 50},
        {"max above", [&](GameStatistics& s) { s.LogMaxStat(id, 120); }, 120, true, 120},
        {"min not below raises nothing", [&](GameStatistics& s) { s.LogMinStat(id, 80); }, 80, false, 0},
        {"min below", [&](GameStatistics& s) { s.LogMinStat(id, 30); }, 30, true, 30},
        {"generic", [&](GameStatistics& s) { s.LogGenericStat(id, 7); }, 7, true, 7},
        {"reset raises nothing", [&](GameStatistics& s) { s.ResetStatValue(id); }, 0, false, 0},
        {"set raises nothing", [&](GameStatistics& s) { s.SetGameStat(id, 99); }, 99, false, 0},
    };
    ProgressScene scene;
    for (const Case& c : cases)
    {
        // Each case starts from 80, whatever the one before left, such as 85 after the increase.
        // The recorder is created afterwards, so it sees only what the case itself raises.
        scene.stats->SetGameStat(id, 80);
        StatEvents events;
        c.log(*scene.stats);
        EXPECT_EQ(scene.stats->GetStatValue(id), c.expected) << c.name;
        // This has to stop the test on failure, because the comparison below reads the first
        // entry.
        ASSERT_EQ(events.seen.size(), c.raises ? 1u : 0u) << c.name;
        if (c.raises)
        {
            EXPECT_EQ(events.seen[0], std::make_tuple(id, c.expected, c.amount)) << c.name;
        }
    }
}

TEST(GameStatistics, UndefinedIdsChangeNothingAndRaiseNothing)
{
    ProgressScene scene;
    StatEvents events;
    for (const char* id : {GameStatistics::GEMS_COLLECTED, "STAT_NOPE"})
    {
        scene.stats->LogIncreasingStat(id, 3);
        scene.stats->LogMaxStat(id, 3);
        // An undefined id reads 0, so -3 is a value the min rule would accept; likewise 3 would
        // pass the max rule. The calls are therefore ignored because of the id, not because of the
        // number.
        scene.stats->LogMinStat(id, -3);
        scene.stats->LogGenericStat(id, 3);
        scene.stats->SetGameStat(id, 3);
        scene.stats->ResetStatValue(id);
        EXPECT_EQ(scene.stats->GetStatValue(id), 0);
    }
    EXPECT_TRUE(events.seen.empty());
    scene.data->Save();
    // Had one of the calls above created an entry, the saved map would hold more than seven.
    EXPECT_EQ(ReadSave(scene.Dir()).GameStats->Size(), 7u);
}

TEST(GameStatistics, SavedCountsAreRestoredAndUndefinedOnesDroppedAtTheNextSave)
{
    TempDir dir;
    SaveData save;
    save.GameStats = std::make_shared<GameStatMap>();
    // Everything but the id and the count differs from the built-in definition. Only the 12 may
    // survive loading; description and visibility must come from the definition.
    save.GameStats->Set("STAT_PLAY_COUNT", std::make_shared<GameStat>("STAT_PLAY_COUNT", "renamed", 12, "icon", false));
    save.GameStats->Set("STAT_OLD", std::make_shared<GameStat>("STAT_OLD", "Old", 3, "", true));
    // The file has to be in place before the scene is built, since the scene's constructor
    // initialises the managers and so loads it.
    WriteFile(dir.Path() + "/MainData.QAV", SaveDataCodec::Write(save).Take());
    ProgressScene scene(dir.Path());
    EXPECT_EQ(scene.stats->GetStatValue(GameStatistics::PLAY_COUNT), 12);
    EXPECT_EQ(scene.stats->GetGameStat(GameStatistics::PLAY_COUNT)->Description(), "Play Count");
    EXPECT_TRUE(scene.stats->GetGameStat(GameStatistics::PLAY_COUNT)->IsVisible());
    // This stat is absent from the saved map and so keeps its starting value instead of dropping
    // to 0.
    EXPECT_EQ(scene.stats->GetStatValue(GameStatistics::PLAYER_LEVEL), 1);
    scene.data->Save();
    SaveData rewritten = ReadSave(dir.Path());
    EXPECT_FALSE(rewritten.GameStats->Contains("STAT_OLD"));
    EXPECT_EQ((*rewritten.GameStats->Find("STAT_PLAY_COUNT"))->Count(), 12);
}

TEST(GameStatistics, ALevelLoadAddsTheWholeSecondsSinceTheSceneLoaded)
{
    testing_support::GameHarness game;
    ASSERT_TRUE(game.BootToMainLevel());
    GameStatistics* stats = GameStatistics::Instance();
    bool loaded = false;
    Connection c(SceneManager::SceneLoaded(), [&](Scene&) { loaded = true; });
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
    ASSERT_TRUE(game.StepUntil([&] { return loaded; }, 120));
    // Read only after the first reload has finished, because that load adds the play time of the
    // scene before it.
    int32_t before = stats->GetStatValue(GameStatistics::PLAY_TIME);
    // Play time follows scaled time: at normal speed the 579 frames would be just 9.65 s and add
    // 9.
    Time::SetTimeScale(10.0f);
    game.Step(575); // 575 frames of 1/60 s at scale 10: 95.83 s since the scene loaded
    Time::SetTimeScale(1.0f);
    game.Step(4); // 0.07 s more: 95.9 s
    // 95.9 s would round to 96, so the expected 95 proves that the fraction is cut off. The value
    // is read without another step, so the time must be added within this call.
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
    EXPECT_EQ(stats->GetStatValue(GameStatistics::PLAY_TIME) - before, 95);
}
