// Scripted plays of small code-built levels: the stroke through the real input path, the crowd
// walking the drawn road, gates changing the crowd, the rocket launching and the level paying out.
#include "tests/game/crowd/PlayTestLevel.h"

#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/session/CurrentGame.h"
#include "game/session/ScoringSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
HarnessOptions NoBoot()
{
    HarnessOptions o;
    o.boot = false;
    return o;
}
} // namespace

TEST(CrowdPlay, AStrokeToTheEndPlatformWalksTheCrowdThroughAGateIntoTheRocket)
{
    GameHarness game(NoBoot());
    play_test::AddStraightLevel(1, {{GateType::Addition, 5, 0, 15}});
    ASSERT_TRUE(play_test::BootPlayAndDraw(game, {{0, 0}, {0, 10}, {0, 20}, {0, 30}}));
    const double cashBefore = QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash);
    PathManager* pm = PathManager::Instance();
    const int start = IncrementalManager::Instance()->GetCurrentCharactersStart();
    EXPECT_EQ(GameManager::Instance()->LocalPlayerController->m_pathState, PlayerController::PathState::Ended);

    bool finished = false;
    auto sub = GameManager::onLevelFinished.Subscribe([&](int) { finished = true; });
    ASSERT_TRUE(game.StepUntil([&] { return finished; }, 60 * 40));
    GameManager::onLevelFinished.Unsubscribe(sub);
    EXPECT_TRUE(pm->HasLaunched());
    EXPECT_EQ(pm->CrowdCount(), start + 5);
    EXPECT_EQ(pm->m_totalCharactersReachedDestination, start + 5);
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 2);
    game.Step(130); // the payout follows 2 s after the finish
    EXPECT_EQ(QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash),
              cashBefore + (start + 5) * IncrementalManager::Instance()->GetCurrentEarnings());
}
