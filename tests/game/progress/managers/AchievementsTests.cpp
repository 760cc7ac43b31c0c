// The achievements: reported once from statistic changes when signed in (remembered in the
// preference store), nothing while signed out until a refresh, a failed report tried again, and
// the local flags that do not cause reports. Runs against a games-service double and against the
// local desktop service.
#include "engine/core/PlayerPrefs.h"
#include "engine/services/LocalGamesService.h"
#include "game/progress/GPGSIds.h"
#include "tests/engine/services/FakeGamesService.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

using namespace engine;
using namespace progress_test;
using testing_support::FakeGamesService;

namespace
{
/// A progress scene with a games-service double installed before the managers start.
struct Signed
{
    // Declared before scene because members are initialised in declaration order: the null is in
    // place before scene's constructor runs the callback that fills this pointer. Declared after
    // scene, its own initialiser would wipe the pointer out again. The pointer is borrowed;
    // GamesService holds the double.
    FakeGamesService* service = nullptr;
    ProgressScene scene;
    explicit Signed(bool signedIn)
        : scene("",
                [this, signedIn](ProgressScene&)
                {
                    auto fake = std::make_unique<FakeGamesService>();
                    fake->signedIn = signedIn;
                    // Taken before the move, since fake is null once ownership has gone to
                    // Install.
                    service = fake.get();
                    GamesService::Install(std::move(fake));
                })
    {
    }
};
} // namespace

TEST(Achievements, SignedInEachIsReportedOnceWhenItsThresholdIsPassed)
{
    Signed s(true);
    GameStatistics& stats = *s.scene.stats;
    // 49 is one short and reports nothing, while 50 reports at once, so reaching the threshold is
    // enough.
    stats.LogMaxStat(GameStatistics::HIGHSCORE, 49);
    EXPECT_TRUE(s.service->progressReports.empty());
    stats.LogMaxStat(GameStatistics::HIGHSCORE, 50);
    ASSERT_EQ(s.service->ReportedIDs(), std::vector<std::string>{GPGSIds::achievement_score_50});
    EXPECT_EQ(s.service->progressReports[0].second, 100.0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPGSIds::achievement_score_50), 1);
    // 120 meets both the 50 and the 100 threshold, yet only the second is added: the stored mark
    // for the first keeps it from being sent twice.
    stats.LogMaxStat(GameStatistics::HIGHSCORE, 120);
    EXPECT_EQ(s.service->ReportedIDs(),
              (std::vector<std::string>{GPGSIds::achievement_score_50, GPGSIds::achievement_score_100}));
    // Ten single increments add just one report, taking the total from two to three.
    for (int i = 0; i < 10; ++i)
    {
        stats.LogIncreasingStat(GameStatistics::PLAY_COUNT, 1);
    }
    EXPECT_EQ(s.service->ReportedIDs().back(), GPGSIds::achievement_10_games);
    EXPECT_EQ(s.service->progressReports.size(), 3u);

    // Local flags are not what keeps reports from repeating.
    s.scene.achievements->ResetAllAchievementsLocal();
    // 130 meets both score thresholds again after the flags were cleared, but the marks in the
    // preference store remain, so the count stays at three.
    stats.LogMaxStat(GameStatistics::HIGHSCORE, 130);
    EXPECT_EQ(s.service->progressReports.size(), 3u);
    EXPECT_FALSE(s.scene.achievements->GetAchievement(GPGSIds::achievement_score_50)->IsAchieved());
}

TEST(Achievements, SignedOutNothingIsReportedUntilSignInAndARefresh)
{
    Signed s(false);
    // 150 points and 60 games qualify for four achievements, two of each kind, which is the list
    // expected after the sign-in below.
    s.scene.stats->LogMaxStat(GameStatistics::HIGHSCORE, 150);
    s.scene.stats->LogIncreasingStat(GameStatistics::PLAY_COUNT, 60);
    EXPECT_TRUE(s.service->progressReports.empty());
    // A mark without a report would make later statistic changes treat the achievement as already
    // sent.
    EXPECT_FALSE(PlayerPrefs::HasKey(GPGSIds::achievement_score_50));

    s.service->signInSucceeds = false;
    s.service->Authenticate({});
    s.scene.achievements->RefreshAchievements();
    EXPECT_TRUE(s.service->progressReports.empty()) << "sign-in failed";

    s.service->signInSucceeds = true;
    s.service->Authenticate({});
    s.scene.achievements->RefreshAchievements();
    EXPECT_EQ(s.service->ReportedIDs(),
              (std::vector<std::string>{GPGSIds::achievement_score_50, GPGSIds::achievement_score_100,
                                        GPGSIds::achievement_10_games, GPGSIds::achievement_50_games}));
    for (const std::string& id : s.service->ReportedIDs())
    {
        EXPECT_EQ(PlayerPrefs::GetInt(id), 1) << id;
    }
    // Unlike a statistic change, a refresh goes past the stored marks: the same four are sent
    // again, 4 + 4 = 8.
    s.scene.achievements->RefreshAchievements();
    EXPECT_EQ(s.service->progressReports.size(), 8u) << "a refresh reports every qualifying one again";
}

TEST(Achievements, AFailedReportIsTriedAgainOnTheNextChange)
{
    Signed s(true);
    s.service->reportsSucceed = false;
    s.scene.stats->LogMaxStat(GameStatistics::HIGHSCORE, 60);
    EXPECT_FALSE(PlayerPrefs::HasKey(GPGSIds::achievement_score_50));
    s.service->reportsSucceed = true;
    // The value is the same 60, so the maximum does not move, yet the call still leads to a new
    // attempt. The double lists failed attempts too, hence two reports.
    s.scene.stats->LogMaxStat(GameStatistics::HIGHSCORE, 60);
    EXPECT_EQ(s.service->progressReports.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt(GPGSIds::achievement_score_50), 1);
}

TEST(Achievements, TheLocalServiceStoresWhatWasReported)
{
    ProgressScene scene;
    // A cast to a reference throws std::bad_cast if another kind of service is installed, so the
    // test cannot go on with the wrong one.
    auto& local = dynamic_cast<LocalGamesService&>(GamesService::Current());
    local.Authenticate({});
    scene.stats->LogMaxStat(GameStatistics::HIGHSCORE, 300);
    // A second service object on the same directory has to read the progress back from storage,
    // which shows that it was written and not just held in memory.
    EXPECT_EQ(LocalGamesService(scene.Dir()).AchievementProgress(GPGSIds::achievement_score_300), 100.0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPGSIds::achievement_score_300), 1);
}
