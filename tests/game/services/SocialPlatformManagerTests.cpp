// The games-service manager against a recording games service: a view request signs in first,
// then re-reports the achievements, posts the in-memory best score, then opens the view, in that
// order; a refused sign-in does none of it; a score post while signed out is skipped.
#include "game/progress/GPGSIds.h"
#include "game/services/SocialPlatformManager.h"
#include "tests/engine/services/FakeGamesService.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using progress_test::ProgressScene;

namespace
{
/// The fake, also keeping every request in one list in the order it came.
class OrderedGamesService : public testing_support::FakeGamesService
{
public:
    std::vector<std::string> calls;

    void Authenticate(Completion done) override
    {
        calls.push_back("sign-in");
        FakeGamesService::Authenticate(std::move(done));
    }
    void ReportProgress(const std::string& id, double percent, Completion done) override
    {
        calls.push_back("achievement " + id);
        FakeGamesService::ReportProgress(id, percent, std::move(done));
    }
    void ReportScore(int64_t score, const std::string& id, Completion done) override
    {
        calls.push_back("score " + id + " " + std::to_string(score));
        FakeGamesService::ReportScore(score, id, std::move(done));
    }
    void ShowLeaderboardUI() override { calls.push_back("leaderboard view"); }
    void ShowAchievementsUI() override { calls.push_back("achievements view"); }
};

/// The progress managers and the games-service manager on a recording service.
struct SocialScene
{
    OrderedGamesService* service = nullptr;
    ProgressScene scene;
    SocialPlatformManager* social = nullptr;

    explicit SocialScene(bool signInSucceeds)
        : scene("",
                [this, signInSucceeds](ProgressScene&)
                {
                    auto fake = std::make_unique<OrderedGamesService>();
                    fake->signInSucceeds = signInSucceeds;
                    service = fake.get();
                    GamesService::Install(std::move(fake));
                })
    {
        social = GameObject::Create("SocialPlatformManager")->AddComponent<SocialPlatformManager>();
        social->Init({});
    }
};
} // namespace

TEST(SocialPlatformManager, AViewSignsInThenReReportsThenPostsTheBestThenOpens)
{
    SocialScene s(true);
    s.scene.stats->LogMaxStat(GameStatistics::HIGHSCORE, 120); // signed out: nothing reported yet
    s.scene.data->SetHighscore(120);
    ASSERT_TRUE(s.service->calls.empty());

    s.social->ShowLeaderboard();
    const std::string board = GPGSIds::leaderboard_highscore;
    EXPECT_EQ(s.service->calls, (std::vector<std::string>{"sign-in", "achievement " + GPGSIds::achievement_score_50,
                                                          "achievement " + GPGSIds::achievement_score_100,
                                                          "score " + board + " 120", "leaderboard view"}));
    EXPECT_EQ(s.social->hs_lb_id_android, board);

    // Each request signs in again (answered at once) and re-reports whatever holds.
    s.service->calls.clear();
    s.social->ShowAchievements();
    EXPECT_EQ(s.service->calls, (std::vector<std::string>{"sign-in", "achievement " + GPGSIds::achievement_score_50,
                                                          "achievement " + GPGSIds::achievement_score_100,
                                                          "score " + board + " 120", "achievements view"}));
}

TEST(SocialPlatformManager, RightAfterStartUpTheBestPostedIsZero)
{
    SocialScene s(true);
    s.social->ShowLeaderboard();
    EXPECT_EQ(s.service->calls, (std::vector<std::string>{"sign-in", "score " + GPGSIds::leaderboard_highscore + " 0",
                                                          "leaderboard view"}));
}

TEST(SocialPlatformManager, ARefusedSignInReportsNothingAndOpensNothing)
{
    SocialScene s(false);
    s.scene.stats->LogMaxStat(GameStatistics::HIGHSCORE, 400);
    s.scene.data->SetHighscore(400);
    s.social->ShowLeaderboard();
    s.social->ShowAchievements();
    EXPECT_EQ(s.service->calls, (std::vector<std::string>{"sign-in", "sign-in"}));

    s.social->PostHighscore(400); // signed out: skipped without asking the service
    EXPECT_EQ(s.service->calls.size(), 2u);
}
