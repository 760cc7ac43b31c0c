// Scripted plays of small code-built levels: the stroke through the real input path, the crowd
// walking the drawn road, gates changing the crowd, the rocket launching and the level paying out.
#include "game/assets/prefabs/LevelFromFile.h"
#include "game/content/LevelFileReader.h"
#include "game/crowd/Gate.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/session/CurrentGame.h"
#include "game/session/ScoringSystem.h"
#include "game/session/StartOptions.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
// The runtime must not boot while the harness is being built, because each test first puts its own
// level in the catalog and only then boots.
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
    // Read after the stroke but before anyone has arrived, so the difference at the end is this
    // level's payout.
    const double cashBefore = QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash);
    PathManager* pm = PathManager::Instance();
    // The expected counts build on this value instead of a fixed number, so a changed starting
    // crowd does not break the test.
    const int start = IncrementalManager::Instance()->GetCurrentCharactersStart();
    // The last stroke point, z = 30, is the centre of the end platform, which is what brings the
    // path to Ended.
    EXPECT_EQ(GameManager::Instance()->LocalPlayerController->m_pathState, PlayerController::PathState::Ended);

    bool finished = false;
    auto sub = GameManager::onLevelFinished.Subscribe([&](int) { finished = true; });
    // The limit is 2400 frames, or 40 s at 60 frames a second; stepping stops at the first finish.
    ASSERT_TRUE(game.StepUntil([&] { return finished; }, 60 * 40));
    GameManager::onLevelFinished.Unsubscribe(sub);
    EXPECT_TRUE(pm->HasLaunched());
    EXPECT_EQ(pm->CrowdCount(), start + 5);
    EXPECT_EQ(pm->m_totalCharactersReachedDestination, start + 5);
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 2);
    game.Step(130); // the payout follows 2 s after the finish
    // Every arrival pays the current earnings once, the five added by the gate included: a start
    // of 6 pays 11 times.
    EXPECT_EQ(QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash),
              cashBefore + (start + 5) * IncrementalManager::Instance()->GetCurrentEarnings());
}

namespace
{
/// Plays to the end: true when the level finished (won), false when it was lost or ran out of time.
struct Outcome
{
    bool won = false;
    // Kept apart from won, so a loss that comes after a win still shows. When both stay false, the
    // play ran out of frames.
    bool lost = false;
    // A count and not a flag, so that a level finishing twice can be told from one finishing once.
    int finishes = 0;
};

Outcome PlayToTheEnd(GameHarness& game, int maxFrames = 60 * 60)
{
    Outcome o;
    // The events are heard only from here on, so this has to be called before the crowd can have
    // arrived or been lost.
    auto won = GameManager::onLevelFinished.Subscribe([&](int) { ++o.finishes; });
    auto lost = GameManager::onGameEnd.Subscribe([&] { o.lost = true; });
    game.StepUntil([&] { return o.finishes > 0 || o.lost; }, maxFrames);
    game.Step(60 * 4); // anything that would follow (a second launch, a late loss) has time to happen
    // Both lambdas write to the local outcome through a reference, so they come off before it is
    // returned.
    GameManager::onLevelFinished.Unsubscribe(won);
    GameManager::onGameEnd.Unsubscribe(lost);
    o.won = o.finishes > 0;
    return o;
}

struct GateCase
{
    GateType type;
    int amount;
    int crowdAfter; ///< -1: the level is lost
};
} // namespace

// One test per gate, so the cases run side by side.
std::string GateCaseName(const ::testing::TestParamInfo<GateCase>& info)
{
    // Indexed by the number behind GateType, so the order here must follow the enum, and a new
    // kind needs a new entry. Division by 4 becomes "Divide4". Test names must be unique, so no
    // two cases may share both kind and amount.
    const char* names[] = {"", "Add", "Multiply", "Subtract", "Divide"};
    return std::string(names[int(info.param.type)]) + std::to_string(info.param.amount);
}

class GateArithmetic : public ::testing::TestWithParam<GateCase>
{
};

// The table is worked out for six. Its division rows fit a gate that takes away 6 / amount in
// whole numbers: 2 takes 3 and leaves 3, 4 takes 1 and leaves 5, 10 takes none, and 1 takes all
// six, which loses the level. Multiplying by 0 or 1 leaves the crowd as it was.
TEST_P(GateArithmetic, OnAStartCrowdOfSix)
{
    const GateCase& c = GetParam();
    GameHarness game(NoBoot());
    play_test::AddStraightLevel(1, {{c.type, c.amount, 0, 15}});
    ASSERT_TRUE(play_test::BootPlayAndDraw(game, {{0, 0}, {0, 30}}));
    // Every expected crowd depends on this number, so the test stops here if it differs.
    ASSERT_EQ(PathManager::Instance()->CrowdCount(), 6);
    const Outcome o = PlayToTheEnd(game);
    if (c.crowdAfter < 0)
    {
        EXPECT_TRUE(o.lost);
        EXPECT_FALSE(o.won);
        // A loss adds one failure and leaves the saved level where it was. The extra seconds in
        // PlayToTheEnd would bring out a second count.
        EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->CurrLevelFails, 1);
        EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 1);
    }
    else
    {
        EXPECT_TRUE(o.won);
        EXPECT_FALSE(o.lost);
        EXPECT_EQ(PathManager::Instance()->CrowdCount(), c.crowdAfter);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CrowdPlay, GateArithmetic, ::testing::Values(
    GateCase{GateType::Addition, 5, 11},      GateCase{GateType::Multiplication, 3, 18},
    GateCase{GateType::Multiplication, 1, 6}, GateCase{GateType::Multiplication, 0, 6},
    GateCase{GateType::Subtraction, 2, 4},    GateCase{GateType::Subtraction, 6, -1},
    GateCase{GateType::Subtraction, 10, -1},  GateCase{GateType::Division, 2, 3},
    GateCase{GateType::Division, 4, 5},       GateCase{GateType::Division, 1, -1},
    GateCase{GateType::Division, 10, 6}),
    GateCaseName);
// clang-format on

TEST(CrowdPlay, TheArrivalThatFillsTheRocketLaunchesItAndLaterArrivalsAreNotPaid)
{
    GameHarness game(NoBoot());
    play_test::AddStraightLevel(1, {{GateType::Multiplication, 10, 0, 15}}); // 60 walk to a rocket for 25
    ASSERT_TRUE(play_test::BootPlayAndDraw(game, {{0, 0}, {0, 30}}));
    // Counts the announced arrivals, to be set against the path manager's own total, which goes on
    // rising after the launch.
    int announced = 0;
    auto sub = PathManager::onCharacterReachedDestination.Subscribe([&](Vector3) { ++announced; });
    int score = 0;
    // Keeps the score as it stood at the last update, so the check does not depend on what the
    // scoring system holds after the play.
    auto scored =
        ScoringSystem::onScoreUpdated.Subscribe([&] { score = ScoringSystem::Instance()->GetSessionScore(); });
    const Outcome o = PlayToTheEnd(game);
    PathManager::onCharacterReachedDestination.Unsubscribe(sub);
    ScoringSystem::onScoreUpdated.Unsubscribe(scored);
    const int capacity = IncrementalManager::Instance()->GetRocketCapacity();
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.finishes, 1); // late arrivals meet the launch rule again, but there is one finish
    EXPECT_EQ(announced, capacity);
    // Only a lower bound, because how many of the 60 get there in the time after the launch is not
    // fixed.
    EXPECT_GT(PathManager::Instance()->m_totalCharactersReachedDestination, capacity);
    // With a capacity of 25, this is 25 payments, although more than 25 arrived.
    EXPECT_EQ(score, capacity * IncrementalManager::Instance()->GetCurrentEarnings());
}

TEST(CrowdPlay, AStrokeThatMissesTheStartPlatformOrEndsInTheWaterSendsNobody)
{
    {
        GameHarness game(NoBoot());
        play_test::AddStraightLevel(1, {});
        // The start platform is 8 deep and centred on the origin, so it ends at z = -4 and a touch
        // at -6 misses it. The helper still returns true: it waits for the stroke to be played,
        // not for it to be accepted.
        ASSERT_TRUE(play_test::BootPlayAndDraw(game, {{0, -6}, {0, 30}})); // touch-down in the water
        EXPECT_EQ(GameManager::Instance()->LocalPlayerController->m_pathState, PlayerController::PathState::NotStarted);
        EXPECT_FALSE(GameManager::Instance()->LocalPlayerController->m_splinePath);
    }
    {
        GameHarness game(NoBoot());
        play_test::AddStraightLevel(1, {});
        // The end platform covers x from -5 to 5 and z from 25 to 35, so (8, 18) lies outside it
        // both ways. The path stays Started and never becomes Ended.
        ASSERT_TRUE(play_test::BootPlayAndDraw(game, {{0, 0}, {8, 18}})); // lifted over the water
        EXPECT_EQ(GameManager::Instance()->LocalPlayerController->m_pathState, PlayerController::PathState::Started);
        // Two seconds in which a crowd sent off by mistake would have time to move.
        game.Step(120);
        EXPECT_EQ(PathManager::Instance()->m_totalCharactersReachedDestination, 0);
        EXPECT_FALSE(PathManager::Instance()->HasLaunched());
    }
}

TEST(CrowdPlay, ReplayAfterAWinPutsTheSavedLevelBack)
{
    GameHarness game(NoBoot());
    play_test::AddStraightLevel(1, {});
    ASSERT_TRUE(play_test::BootPlayAndDraw(game, {{0, 0}, {0, 30}}));
    ASSERT_TRUE(PlayToTheEnd(game).won);
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 2);
    // The win has already saved level 2, so a replay has to take the saved level back to 1 before
    // loading.
    GameManager::Instance()->ReloadCurrentLevel();
    EXPECT_EQ(GameDataManager::Instance()->GetPlayerData()->Level, 1);
    ASSERT_TRUE(game.BootToMainLevel());
    EXPECT_EQ(CurrentGame::level, 1);
    // The manager is asked for again after the reload instead of being kept from before it.
    EXPECT_EQ(PathManager::Instance()->CrowdCount(), 6);
}

namespace
{
/// Plays the designed `level` with `stroke` (ground x, z points) to its end.
Outcome PlayDesignedLevel(const LevelDefinition& level, std::vector<Vector2> stroke)
{
    GameHarness game(NoBoot());
    // Emptied so that the level under test is the only one in the catalog. This and the pending
    // level must both be set before BootPlayAndDraw boots the runtime.
    LevelAssets::Catalog().clear();
    LevelFromFile::AddToCatalog(level);
    StartOptions::Pending().level = level.id;
    if (!play_test::BootPlayAndDraw(game, std::move(stroke)))
    {
        // The ASSERT macros need a function that returns nothing, so the failure is added by hand.
        // It also keeps a level that never started from passing the check that a straight stroke
        // does not win.
        ADD_FAILURE() << "the level did not start";
        return {};
    }
    EXPECT_EQ(CurrentGame::level, level.id);
    return PlayToTheEnd(game);
}
} // namespace

namespace
{
const std::string kLevelFolder = std::string(SWARMLINE_SOURCE_DIR) + "/assets/levels";

/// The designed levels' file names, found when the tests are listed.
std::vector<std::string> DesignedLevelFiles()
{
    std::vector<std::string> files;
    // Throws if the folder is missing. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(kLevelFolder))
    {
        if (entry.path().extension() == ".xml")
        {
            files.push_back(entry.path().filename().string());
        }
    }
    // The directory gives its entries in no fixed order; sorting keeps the test list the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

TEST(DesignedLevels, TheFolderReadsWithoutErrorsAndHoldsTwentyLevels)
{
    auto folder = LevelFileReader::ReadLevelFolder(kLevelFolder);
    ASSERT_TRUE(folder) << folder.ErrorMessage();
    // A folder that was read can still hold files that failed, and those are listed here.
    EXPECT_TRUE(folder.Value().errors.empty());
    EXPECT_GE(folder.Value().levels.size(), 20u);
}

// One test per designed level, so the levels play side by side.
class DesignedLevel : public ::testing::TestWithParam<std::string>
{
};

TEST_P(DesignedLevel, IsWonByItsRouteAndAfterTheThirdNotByAStraightStroke)
{
    auto folder = LevelFileReader::ReadLevelFolder(kLevelFolder);
    ASSERT_TRUE(folder) << folder.ErrorMessage();
    const auto& levels = folder.Value().levels;
    // The test parameter is a bare file name, so any folder in the level's own path is cut off
    // before comparing.
    auto found =
        std::find_if(levels.begin(), levels.end(),
                     [](const LevelDefinition& l) { return std::filesystem::path(l.file).filename() == GetParam(); });
    // The parameters come from the folder listing and not from the reader, so a file that gave no
    // level fails here instead of dropping out unnoticed.
    ASSERT_NE(found, levels.end()) << GetParam() << " was left out of the level list";
    const LevelDefinition& level = *found;
    std::vector<Vector2> route;
    for (const LevelPoint& p : level.route)
    {
        // A stroke is a flat list of ground points, so z goes into the second coordinate.
        route.emplace_back(p.x, p.z);
    }
    // Each play builds its own harness, so the straight stroke below starts from a fresh game.
    const Outcome o = PlayDesignedLevel(level, route);
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.finishes, 1);
    if (level.id > 3)
    {
        // From where the crowd stands straight to the rocket: something in the way must lose it.
        const Outcome straight =
            PlayDesignedLevel(level, {{level.start.x, level.start.z}, {level.destination.x, level.destination.z}});
        // Being lost and running out of time both pass; only a win is wrong.
        EXPECT_FALSE(straight.won) << "won by a straight stroke";
    }
}

// The file name without its extension becomes the test name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(DesignedLevels, DesignedLevel, ::testing::ValuesIn(DesignedLevelFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         { return std::filesystem::path(info.param).stem().string(); });
