// The real game, restarted on the same data folder: level, upgrades, statistics, cash and the
// reported achievements all come back; the in-memory best score starts at 0 again.
#include "engine/core/PlayerPrefs.h"
#include "engine/services/GamesService.h"
#include "game/progress/GPGSIds.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

using namespace engine;
using namespace progress_test;
using namespace QAVVirtualStorage;
using testing_support::GameHarness;
using testing_support::TempDir;

TEST(ProgressRestart, ARestartKeepsEverything)
{
    TempDir dir;
    {
        // Lives in an inner block so that the first game is torn down before the second one opens
        // the same folder.
        GameHarness game({.dataDir = dir.Path()});
        ASSERT_TRUE(game.BootToMainLevel());
        GameDataManager* data = GameDataManager::Instance();
        GamesService::Current().Authenticate({});
        // Level and upgrades are changed directly in memory; they reach the disk through the Save
        // call below.
        data->GetPlayerData()->Level = 6;
        data->GetGameUpgradesData()->EarningsLevel = 3;
        data->SetHighscore(140);
        GameStatistics::Instance()->LogIncreasingStat(GameStatistics::PLAY_COUNT, 4);
        // The best score goes to two places: SetHighscore keeps it for this run only, while the
        // statistic is saved. After the restart they read 0 and 140.
        GameStatistics::Instance()->LogMaxStat(GameStatistics::HIGHSCORE, 140);
        VirtualStorage::GiveItem("Cash", 150);
        data->Save();
        game.Step(2);
    }
    GameHarness game({.dataDir = dir.Path()});
    ASSERT_TRUE(game.BootToMainLevel());
    GameDataManager* data = GameDataManager::Instance();
    EXPECT_EQ(data->GetCurrLevel(), 6);
    EXPECT_EQ(data->GetGameUpgradesData()->EarningsLevel, 3);
    EXPECT_EQ(data->GetHighscore(), 0);
    EXPECT_EQ(GameStatistics::Instance()->GetStatValue(GameStatistics::PLAY_COUNT), 4);
    EXPECT_EQ(GameStatistics::Instance()->GetStatValue(GameStatistics::HIGHSCORE), 140);
    // The starting 100 plus the 150 given before the restart.
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 250);
    // The second game never calls Authenticate, so the sign-in has to carry over from the first.
    EXPECT_TRUE(GamesService::Current().IsAuthenticated());
    EXPECT_EQ(PlayerPrefs::GetInt(GPGSIds::achievement_score_100), 1);
    // A save that is unreadable or only partly taken over is copied to this name, so its absence
    // shows that the file loaded completely.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/MainData.QAV.corrupt"));
}
