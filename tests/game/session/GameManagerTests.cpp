// The game manager on a booted game: the first-boot and vibration switches, the lost and the won
// session (saved progress, statistics, analytics lines, the payout), the final multiplier route,
// and the small helpers (level name, theme index, sprite names).
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/haptics/Haptics.h"
#include "engine/services/Analytics.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/session/ScoringSystem.h"
#include "tests/support/GameHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
// The harness is built with booting off so that beforeBoot can write preferences before
// Runtime().Boot() starts the game. That is the only moment to test a start-up switch, because the
// managers are already set up when this returns. A failure to reach the main level is recorded by
// EXPECT_TRUE, but the harness is still handed back and the test goes on.
std::unique_ptr<GameHarness> Boot(const std::function<void()>& beforeBoot = {})
{
    HarnessOptions o;
    o.boot = false;
    auto game = std::make_unique<GameHarness>(o);
    if (beforeBoot)
    {
        beforeBoot();
    }
    game->Runtime().Boot();
    EXPECT_TRUE(game->BootToMainLevel());
    return game;
}

// Reads the whole file afresh on each call, so a text taken before an action lacks the lines that
// action adds. When the file can't be opened the result is an empty string, and the find checks
// then fail instead of crashing.
std::string AnalyticsText(const GameHarness& game)
{
    std::ifstream in(game.DataDir() + "/" + Analytics::kFileName);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts over the whole request list, so a test takes the number before an action and compares it
// with the number after.
int PlainVibrations()
{
    int n = 0;
    for (const HapticRequest& r : Haptics::Current().Requests())
    {
        n += r.plainVibration ? 1 : 0;
    }
    return n;
}
} // namespace

TEST(GameManager, ALostSessionCountsAFailureSavesVibratesAndTellsAnalytics)
{
    auto game = Boot();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstBoot", 0), 1);
    GameManager* gm = GameManager::Instance();
    gm->StartGame();
    EXPECT_TRUE(gm->isGameInProgress);
    // Taken after StartGame, so only what EndGame adds shows up in the difference.
    const int before = PlainVibrations();
    gm->EndGame(false);
    EXPECT_FALSE(gm->isGameInProgress);
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->CurrLevelFails, 1);
    EXPECT_EQ(GameStatistics::Instance()->GetStatValue("STAT_PLAY_COUNT"), 1);
    EXPECT_EQ(PlainVibrations(), before + 1);
    const std::string log = AnalyticsText(*game);
    // Status, version and level are matched as one run of text, which proves they stand side by
    // side in the same entry. The level is written with five digits, so level 1 reads 00001.
    EXPECT_NE(log.find("\"status\":\"start\",\"progression01\":\"" + Application::Version() +
                       "\",\"progression02\":\"00001\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\"status\":\"fail\""), std::string::npos) << log;
}

TEST(GameManager, WithVibrationSwitchedOffTheGameOverDoesNotVibrate)
{
    // Set through the hook because canVibrate is already expected to be false straight after the
    // boot, before any session starts.
    auto game = Boot([] { PlayerPrefs::SetInt("NoVibrateToggle", 1); });
    GameManager* gm = GameManager::Instance();
    EXPECT_FALSE(gm->canVibrate);
    gm->StartGame();
    const int before = PlainVibrations();
    gm->EndGame(false);
    EXPECT_EQ(PlainVibrations(), before);
}

TEST(GameManager, AWonLevelWithNoScoreStillAdvancesAndPaysNothingTwoSecondsLater)
{
    auto game = Boot();
    GameManager* gm = GameManager::Instance();
    gm->StartGame();
    int finished = 0;
    // The handler writes to a local variable and the event is static, so it is unsubscribed as
    // soon as LevelFinished returns.
    auto sub = GameManager::onLevelFinished.Subscribe([&](int level) { finished = level; });
    const double cash = QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash);
    gm->LevelFinished();
    GameManager::onLevelFinished.Unsubscribe(sub);
    // The event carries the level just played, 1, while the saved level has already moved to 2 and
    // the analytics line below names 00002.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 2);
    EXPECT_NE(AnalyticsText(*game).find("\"status\":\"complete\",\"progression01\":\"" + Application::Version() +
                                        "\",\"progression02\":\"00002\""),
              std::string::npos);
    // 130 steps is past the moment at which the next test sees a payout, so an unchanged balance
    // means that nothing was paid, not that it is still to come.
    game->Step(130);
    EXPECT_EQ(QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash), cash);
}

TEST(GameManager, TheScoreIsPaidOutAsCashTwoSecondsAfterTheFinish)
{
    auto game = Boot();
    GameManager* gm = GameManager::Instance();
    gm->StartGame();
    ScoringSystem::Instance()->IncreaseScore(37, true, false);
    const double cash = QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash);
    gm->LevelFinished();
    // The session score is cleared at once although the cash comes later, so the 37 to be paid has
    // to be held apart from the session score during the wait.
    EXPECT_EQ(ScoringSystem::Instance()->GetSessionScore(), 0);
    // The two checks bracket the delay: nothing after 100 steps, and the full 37 after 130.
    game->Step(100);
    EXPECT_EQ(QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash), cash);
    game->Step(30);
    EXPECT_EQ(QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash), cash + 37);
}

TEST(GameManager, TheFinalMultiplierIsAtLeastOneAndIsAnnouncedTruncated)
{
    auto game = Boot();
    GameManager* gm = GameManager::Instance();
    // With 0.5 the multiplier is raised to 1, so 10 stays 10 and 1 is announced. With 2.7 the
    // score becomes 27 but the announced number is cut to 2, so score times announced multiplier
    // (20) is not the new score.
    struct Case
    {
        float mult;
        int score, newScore, announced;
    };
    for (const Case c : {Case{0.5f, 10, 10, 1}, Case{2.7f, 10, 27, 2}})
    {
        gm->StartGame();
        ScoringSystem::Instance()->SetSessionScore(c.score);
        ScoreMultiplierInfo info;
        // The callback passed as second argument is left uncalled, and the checks below still
        // expect the new score to be set and the session to be over.
        auto sub = GameManager::onScoreMultProcessed.Subscribe([&](ScoreMultiplierInfo i, std::function<void()>)
                                                               { info = i; });
        gm->ProcessScoreMult(c.mult, true);
        // The announcement must arrive within these steps, since the handler is removed right
        // after; otherwise info would keep its initial values.
        game->Step(35);
        GameManager::onScoreMultProcessed.Unsubscribe(sub);
        EXPECT_EQ(info.mult, c.announced);
        EXPECT_EQ(info.newScore, c.newScore);
        EXPECT_EQ(ScoringSystem::Instance()->GetSessionScore(), c.newScore);
        EXPECT_FALSE(gm->isGameInProgress);
    }
}

TEST(GameManager, LevelNamesThemesAndSpriteNames)
{
    auto game = Boot();
    GameManager* gm = GameManager::Instance();
    CurrentGame::level = 12;
    EXPECT_EQ(gm->GetCurrentLevelName(), "LEVEL 12 COMPLETE!");
    // With an interval of 5 the results follow (level - 1) / 5 in whole numbers: levels 1 and 5
    // give 0, level 6 gives 1.
    gm->m_themeSet.changeInterval = 5;
    EXPECT_EQ(gm->ThemeIndexForLevel(1), 0);
    EXPECT_EQ(gm->ThemeIndexForLevel(5), 0);
    EXPECT_EQ(gm->ThemeIndexForLevel(6), 1);
    // Zero cannot be divided by, so an interval of 0 yields the first theme for a level as high as
    // 42.
    gm->m_themeSet.changeInterval = 0;
    EXPECT_EQ(gm->ThemeIndexForLevel(42), 0);
    // The override wins over the level and the interval: level 1 would otherwise give 0.
    gm->OverrideTheme = true;
    gm->OverrideThemeIndex = 3;
    EXPECT_EQ(gm->ThemeIndexForLevel(1), 3);
    // Of the three ids only Gems is mapped to another sprite; an empty id stays empty and Cash
    // keeps its own name.
    EXPECT_EQ(gm->GetSpriteNameForVirtualItemID(""), "");
    EXPECT_EQ(gm->GetSpriteNameForVirtualItemID("Gems"), "StarIcon");
    EXPECT_EQ(gm->GetSpriteNameForVirtualItemID("Cash"), "Cash");
}
