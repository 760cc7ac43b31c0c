// The session score: changes and their events, the gem pickup rule, and the session end's best
// score and statistics (counted, cancelled, equal to the best, after a restart).
#include "engine/core/GameObject.h"
#include "game/session/ScoringSystem.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using progress_test::ProgressScene;

namespace
{
// Adds a scoring system and two event counters to the progress scene. The connections capture
// this, so an instance has to stay where it was built. They are made before the constructor body
// runs, so saves caused by the set-up are counted too, and a test compares with a count taken
// beforehand.
struct ScoringScene : ProgressScene
{
    ScoringSystem* scoring = nullptr;
    int updates = 0;
    int saves = 0;
    Connection onUpdate{ScoringSystem::onScoreUpdated, [this] { ++updates; }};
    Connection onSave{GameDataManager::gameSaved, [this] { ++saves; }};

    // Giving a second scene the directory of an earlier one plays a restart on the same saved
    // data.
    explicit ScoringScene(const std::string& dir = "") : ProgressScene(dir)
    {
        scoring = GameObject::Create("ScoringSystem")->AddComponent<ScoringSystem>();
        scoring->Init({});
    }
    int32_t Stat(const char* id) const { return stats->GetStatValue(id); }
};
} // namespace

TEST(ScoringSystem, ChangesRaiseTheEventButStartAndEndDoNot)
{
    ScoringScene scene;
    ScoringSystem& s = *scene.scoring;
    s.StartSession();
    EXPECT_EQ(scene.updates, 0);
    // Neither flag changes the sum: 7 and 3 make 10 with both set and with both clear.
    s.IncreaseScore(7, true, true);
    s.IncreaseScore(3, false, false);
    EXPECT_EQ(s.GetSessionScore(), 10);
    s.DecreaseScore(4);
    // The score is read through two methods and a field in this test, and they have to agree.
    EXPECT_EQ(s.SessionScore(), 6);
    s.SetSessionScore(42);
    EXPECT_EQ(s.sessionScore, 42);
    // Two increases, one decrease and one direct set make four events; the session's start and end
    // add none.
    EXPECT_EQ(scene.updates, 4);
    s.EndSession(true);
    s.StartSession();
    EXPECT_EQ(s.sessionScore, 0);
    EXPECT_EQ(scene.updates, 4);
}

TEST(ScoringSystem, AGemPaysOneWhateverItsAmountAndOtherPickupsNothing)
{
    ScoringScene scene;
    ScoringSystem& s = *scene.scoring;
    s.StartSession();
    // The amount of 5 is ignored for a gem, so the score rises by 1.
    s.Pickup_onPickup(PickupType::Gem, 5, {1, 0, 2});
    EXPECT_EQ(s.sessionScore, 1);
    for (PickupType other : {PickupType::Cash, PickupType::Alphabet, PickupType::Boost})
    {
        s.Pickup_onPickup(other, 5, {});
    }
    EXPECT_EQ(s.sessionScore, 1);
    // Only the gem raised the event; a pickup that pays nothing stays silent.
    EXPECT_EQ(scene.updates, 1);
}

TEST(ScoringSystem, ACountedEndUpdatesTheBestAndTheStatisticsACancelledOneOnlyResets)
{
    ScoringScene scene;
    ScoringSystem& s = *scene.scoring;

    s.IncreaseScore(30, true, false);
    // True cancels the session: the score is reset, but the best score and both statistics stay at
    // 0.
    s.EndSession(true);
    EXPECT_EQ(s.sessionScore, 0);
    EXPECT_EQ(scene.data->GetHighscore(), 0);
    EXPECT_EQ(scene.Stat(GameStatistics::PLAY_COUNT), 0);
    EXPECT_EQ(scene.Stat(GameStatistics::HIGHSCORE), 0);

    // No StartSession is needed in between, since the cancelled end has already put the score back
    // to 0.
    s.IncreaseScore(30, true, false);
    s.EndSession(false);
    EXPECT_TRUE(s.isBest);
    EXPECT_EQ(s.sessionScore, 0);
    EXPECT_EQ(scene.data->GetHighscore(), 30);
    EXPECT_EQ(scene.Stat(GameStatistics::PLAY_COUNT), 1);
    EXPECT_EQ(scene.Stat(GameStatistics::HIGHSCORE), 30);

    // Equal to the best: not a new best, the best score not saved again; still a counted play,
    // and the statistics are saved once.
    const int savesBefore = scene.saves;
    // A best is only a best when it is beaten, so 30 against 30 leaves isBest false. The one save
    // that follows belongs to the statistics.
    s.IncreaseScore(30, true, false);
    s.EndSession(false);
    EXPECT_FALSE(s.isBest);
    EXPECT_EQ(scene.data->GetHighscore(), 30);
    EXPECT_EQ(scene.Stat(GameStatistics::PLAY_COUNT), 2);
    EXPECT_EQ(scene.Stat(GameStatistics::HIGHSCORE), 30);
    EXPECT_EQ(scene.saves, savesBefore + 1);

    // A lost level (score 0) is a counted play too.
    s.EndSession(false);
    // The score was reset by the previous end, so this session ends with 0, which does not beat
    // 30.
    EXPECT_FALSE(s.isBest);
    EXPECT_EQ(scene.Stat(GameStatistics::PLAY_COUNT), 3);
}

TEST(ScoringSystem, AfterARestartAnyScoreIsANewBestButTheHighscoreStatisticOnlyRisesAboveItsValue)
{
    // Declared outside the inner block so that the directory outlives the first scene, which must
    // be gone before the second one opens the same data.
    testing_support::TempDir dir;
    {
        ScoringScene first(dir.Path());
        first.scoring->IncreaseScore(100, true, false);
        first.scoring->EndSession(false);
        ASSERT_EQ(first.Stat(GameStatistics::HIGHSCORE), 100);
    }
    ScoringScene scene(dir.Path());
    ScoringSystem& s = *scene.scoring;
    ASSERT_EQ(scene.data->GetHighscore(), 0); // the held best is kept in memory only
    // 40 beats the held best of 0 but not the stored statistic of 100, so isBest is true while the
    // statistic keeps 100. The later 120 beats both.
    s.IncreaseScore(40, true, false);
    s.EndSession(false);
    EXPECT_TRUE(s.isBest);
    EXPECT_EQ(scene.data->GetHighscore(), 40);
    EXPECT_EQ(scene.Stat(GameStatistics::HIGHSCORE), 100);
    // The play count continues from the saved 1, so it is read back from the first scene's data.
    EXPECT_EQ(scene.Stat(GameStatistics::PLAY_COUNT), 2);
    s.IncreaseScore(120, true, false);
    s.EndSession(false);
    EXPECT_EQ(scene.Stat(GameStatistics::HIGHSCORE), 120);
}

TEST(ScoringSystem, TheScoreStopsAtTheInt32LimitsInsteadOfWrapping)
{
    ScoringScene scene;
    ScoringSystem& s = *scene.scoring;
    s.SetSessionScore(std::numeric_limits<int32_t>::max() - 5);
    // Adding 10 at 5 below the maximum would overshoot by 5; the score is held at the limit
    // instead. The lower end works the same way, which also shows that a score may go below zero.
    s.IncreaseScore(10, true, false);
    EXPECT_EQ(s.sessionScore, std::numeric_limits<int32_t>::max());
    s.SetSessionScore(std::numeric_limits<int32_t>::min() + 5);
    s.DecreaseScore(10);
    EXPECT_EQ(s.sessionScore, std::numeric_limits<int32_t>::min());
}
