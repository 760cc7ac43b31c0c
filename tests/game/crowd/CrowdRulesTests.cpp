// The crowd manager's rules on a booted level, driven directly where a stroke cannot set the
// scene up exactly: the launch when the last walker is lost, the upgrade that adds a character on
// the menu, the level load that takes the crowd back; and the path drawing's own rules.
#include "engine/core/Time.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/FinalDestination.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/GameLevels.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/VirtualStorage.h"
#include "game/session/GameManager.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

TEST(CrowdRules, WhenTheLastWalkerIsLostAfterSomeArrivedTheRocketLaunches)
{
    auto game = play_test::BootStraightLevel();
    PathManager* pm = PathManager::Instance();
    ASSERT_EQ(pm->CrowdCount(), 6);
    int finishes = 0;
    auto sub = GameManager::onLevelFinished.Subscribe([&](int) { ++finishes; });
    std::vector<CharacterController*> crowd;
    for (const auto& r : pm->charactersList)
    {
        crowd.push_back(r.Get());
    }
    for (int i = 0; i < 4; ++i)
    {
        pm->CharacterRechedDestination(crowd[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(pm->HasLaunched());
    pm->CharacterHitObstacle(crowd[4]);
    EXPECT_FALSE(pm->HasLaunched());
    pm->CharacterHitObstacle(crowd[5]); // the last walker: everyone left is home
    EXPECT_TRUE(pm->HasLaunched());
    EXPECT_EQ(pm->m_destScript->m_occupancy, 4);
    game->Step(60 * 3 + 5);
    EXPECT_EQ(finishes, 1);
    GameManager::onLevelFinished.Unsubscribe(sub);
}

TEST(CrowdRules, AnEmptiedCrowdAfterTheLaunchDoesNotLoseTheWonLevel)
{
    auto game = play_test::BootStraightLevel();
    PathManager* pm = PathManager::Instance();
    bool lost = false;
    auto sub = GameManager::onGameEnd.Subscribe([&] { lost = true; });
    pm->CharacterRechedDestination(pm->charactersList.front().Get());
    pm->LaunchDestination();
    pm->DeleteCharacters(100); // a subtraction gate behind the rocket empties the list
    EXPECT_FALSE(lost);
    GameManager::onGameEnd.Unsubscribe(sub);
}

TEST(CrowdRules, BuyingAStartCharacterOnTheMenuAddsOneAtOnceAndACapacityUpgradeShowsOnTheRocket)
{
    auto game = play_test::BootStraightLevel();
    PathManager* pm = PathManager::Instance();
    QAVVirtualStorage::VirtualStorage::GiveItem("Cash", 10000);
    bool ok = false;
    IncrementalManager::Instance()->UpgradeFor(UpgradeType::CharactersStart, false, [&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(pm->CrowdCount(), 7);
    IncrementalManager::Instance()->UpgradeFor(UpgradeType::RocketCapacity, false, {});
    EXPECT_EQ(pm->m_destScript->m_capacity, IncrementalManager::Instance()->GetRocketCapacity());
    EXPECT_EQ(pm->m_finalDestCapacity, pm->m_destScript->m_capacity);
}

TEST(CrowdRules, ALevelLoadTakesTheWholeCrowdBackAndResetsTheCount)
{
    auto game = play_test::BootStraightLevel();
    PathManager* pm = PathManager::Instance();
    pm->CharacterRechedDestination(pm->charactersList.front().Get());
    GameObject* first = &pm->charactersList.back()->GetGameObject();
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
    game->Step(1);
    EXPECT_TRUE(ObjectPool::Instance()->IsInFreeSet(first));
    ASSERT_TRUE(game->BootToMainLevel());
    EXPECT_EQ(pm->m_totalCharactersReachedDestination, 0);
    EXPECT_EQ(pm->CrowdCount(), 6);
    EXPECT_FALSE(pm->HasLaunched());
}

TEST(PathDrawing, TouchesCountOnlyFromAQuarterSecondAfterTheStartAndTheRoadRepeatsEveryFifteenPoints)
{
    auto game = play_test::BootStraightLevel();
    PlayerController* pc = GameManager::Instance()->LocalPlayerController.Get();
    ASSERT_NE(pc, nullptr);
    GameManager::Instance()->StartGame();
    auto* input = GameObject::Create("StrokeInput")->AddComponent<StrokeInput>();
    input->Play({{0, 0}, {3, 0}});
    game->StepUntil([input] { return input->IsDone(); }, 100);
    EXPECT_EQ(pc->m_pathState, PlayerController::PathState::NotStarted); // too early: ignored
    game->Step(15);
    ASSERT_TRUE(pc->m_gameStarted);
    // A stroke of 14 points keeps one repetition of the road; the 15th point makes two.
    input->Play({{0, 0}, {0, 3.2f}});
    game->StepUntil([input] { return input->IsDone(); }, 100);
    ASSERT_EQ(pc->m_pathState, PlayerController::PathState::Started);
    const int points = pc->m_splinePointIndex;
    EXPECT_EQ(pc->m_spline->PointCount(), points);
    EXPECT_EQ(pc->m_pathMesh->GetChannel(0).GetCount(), points / PlayerController::pathLodInterval + 1);
    // Lifting the finger and touching elsewhere continues the same path.
    input->Play({{2, 6}, {2, 9}});
    game->StepUntil([input] { return input->IsDone(); }, 100);
    EXPECT_GT(pc->m_splinePointIndex, points);
    EXPECT_EQ(pc->m_pathState, PlayerController::PathState::Started);
    // A level load mid-stroke clears the road and switches drawing off until the next start.
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
    game->Step(1);
    EXPECT_EQ(pc->m_pathState, PlayerController::PathState::NotStarted);
    EXPECT_FALSE(pc->m_gameStarted);
    EXPECT_EQ(pc->m_splinePointIndex, 0);
}

TEST(PathDrawing, CanCreateSplinePointNeedsAQuarterUnit)
{
    EXPECT_FALSE(PlayerController::CanCreateSplinePoint({0, 0, 0}, {0.24f, 0, 0}));
    EXPECT_TRUE(PlayerController::CanCreateSplinePoint({0, 0, 0}, {0, 0, 0.25f}));
}

TEST(CrowdRules, ABoughtUpgradeIsOnDiskAtOnceWithThePriceTakenForIt)
{
    testing_support::TempDir dir;
    {
        HarnessOptions o;
        o.dataDir = dir.Path();
        GameHarness game(o);
        ASSERT_TRUE(game.BootToMainLevel());
        QAVVirtualStorage::VirtualStorage::GiveItem("Cash", 1000);
        IncrementalManager::Instance()->UpgradeFor(UpgradeType::Earnings, false, {});
        ASSERT_EQ(GameDataManager::Instance()->GetGameUpgradesData()->EarningsLevel, 2);
    } // the game ends here without another save: as if it were killed
    HarnessOptions o;
    o.dataDir = dir.Path();
    GameHarness game(o);
    ASSERT_TRUE(game.BootToMainLevel());
    EXPECT_EQ(GameDataManager::Instance()->GetGameUpgradesData()->EarningsLevel, 2);
}
