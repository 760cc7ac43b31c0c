// The platform catalogue's weighted picks against their limits over many draws, and the obstacle
// sequence across finished levels, game overs and restarts.
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "game/content/PlatformManager.h"
#include "game/content/SpecialPlatformsManager.h"
#include "game/session/CurrentGame.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

// The single prefab has chance 100, so the template draw has one possible outcome and the prefab
// name tells which catalogue entry was picked.
PlatformData Kind(PlatformType type, const std::string& prefab)
{
    PlatformData d;
    d.type = type;
    d.prefabs = {{{"EnvBlock", prefab}, 100}};
    return d;
}

struct Draws
{
    std::vector<int> obstacleAt; ///< block counters of the obstacle picks
    int fallbacks = 0;
    int total = 0;
};

Draws Draw(PlatformManager& pm, int count)
{
    // The counter starts at 1 and rises by one per pick, as in a run. The manager remembers
    // earlier picks for its spacing and count limits, so the result depends on the whole sequence
    // and not on single calls.
    Draws d;
    for (int n = 1; n <= count; ++n)
    {
        PlatformPick pick = pm.PickPlatform(n);
        EXPECT_FALSE(pick.prefab.name.empty());
        d.total++;
        if (pick.type == PlatformType::Obstacle)
        {
            EXPECT_EQ(pick.prefab.name, "Saw");
            d.obstacleAt.push_back(n);
        }
        d.fallbacks += pick.prefab.name == "Fallback";
    }
    return d;
}

class PlatformCatalogueTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because it prepares the engine that the object below is
        // created in.
        EngineTest::SetUp();
        // A fixed seed makes the draws repeatable, so the share limits in the tests do not fail
        // now and then by chance.
        engine::Random::InitState(1234);
        pm = engine::GameObject::Create("pm")->AddComponent<PlatformManager>();
        // A prefab name of its own makes the fallback recognisable among the picks.
        pm->m_fallbackPlatformData = Kind(PlatformType::Normal, "Fallback");
    }
    PlatformManager* pm = nullptr;
};

} // namespace

TEST_F(PlatformCatalogueTest, WeightedPicksKeepTheirLimitsOverManyDraws)
{
    struct Case
    {
        const char* label;
        int obstacleChance, normalChance, canShowAfter, minInterval, maxCount;
        int level, groupStart, groupEnd;
        // Expectations.
        int firstObstacleFrom; ///< no obstacle before this block counter
        int minGap;            ///< smallest counter gap between two obstacles (0 = unchecked)
        int maxObstacles;      ///< -1 = unchecked
        double shareLo, shareHi;
    };
    // Example for spacing 3: after an obstacle three blocks are barred, then it takes 1 / 0.4 =
    // 2.5 draws on average to get the next, so one block in 5.5 is an obstacle, a share of 0.18.
    // With 20 and 30 the remaining 50 slots go to the fallback and obstacles keep their 20
    // percent. At most 2 in 5000 draws is a share of 0.0004.
    const Case cases[] = {
        {"plain 40/60", 40, 60, 0, 0, 0, 3, 1, -1, 1, 0, -1, 0.36, 0.44},
        {"first appearance after 50", 40, 60, 50, 0, 0, 3, 1, -1, 50, 0, -1, 0.34, 0.42},
        {"minimum spacing 3", 40, 60, 0, 3, 0, 3, 1, -1, 1, 4, -1, 0.13, 0.23},
        {"at most 2", 40, 60, 0, 0, 2, 3, 1, -1, 1, 0, 2, 0.0, 0.01},
        {"level outside every group", 40, 60, 0, 0, 0, 9, 1, 5, 1, 0, 0, 0.0, 0.0},
        {"chances short of 100 fill with the fallback", 20, 30, 0, 0, 0, 3, 1, -1, 1, 0, -1, 0.16, 0.24},
        {"all chances zero", 0, 0, 0, 0, 0, 3, 1, -1, 1, 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        PlatformData saw = Kind(PlatformType::Obstacle, "Saw");
        saw.canShowAfterPlatforms = c.canShowAfter;
        saw.minInterval = c.minInterval;
        saw.maxCount = c.maxCount;
        PlatformGroupData group;
        group.startLevel = c.groupStart;
        group.endLevel = c.groupEnd;
        group.platforms = {{Kind(PlatformType::Normal, "Straight"), c.normalChance}, {saw, c.obstacleChance}};
        // One manager serves all the cases, so loading has to clear the counts and the last
        // positions of the case before. The count comparison at the end of the loop would fail
        // otherwise.
        pm->LoadData(PlatformCollectionData{"test", {group}}, c.level);
        // The table has 100 slots whatever the chances add up to, so one slot stands for one
        // percent.
        ASSERT_EQ(pm->PickTable().size(), 100u) << c.label;

        Draws d = Draw(*pm, 5000);
        const double share = static_cast<double>(d.obstacleAt.size()) / d.total;
        EXPECT_GE(share, c.shareLo) << c.label;
        EXPECT_LE(share, c.shareHi) << c.label;
        if (!d.obstacleAt.empty())
        {
            EXPECT_GE(d.obstacleAt.front(), c.firstObstacleFrom) << c.label;
        }
        // Starts at the second obstacle because a gap needs two, and the loop does not run at all
        // when the gap is unchecked.
        for (std::size_t i = 1; c.minGap > 0 && i < d.obstacleAt.size(); ++i)
        {
            EXPECT_GE(d.obstacleAt[i] - d.obstacleAt[i - 1], c.minGap) << c.label;
        }
        if (c.maxObstacles >= 0)
        {
            EXPECT_LE(static_cast<int>(d.obstacleAt.size()), c.maxObstacles) << c.label;
            EXPECT_EQ(pm->CountOf(PlatformType::Obstacle), static_cast<int>(d.obstacleAt.size())) << c.label;
        }
    }
}

TEST_F(PlatformCatalogueTest, LimitsAtTheirBoundaries)
{
    PlatformData saw = Kind(PlatformType::Obstacle, "Saw");
    saw.canShowAfterPlatforms = 4;
    saw.minInterval = 3;
    // The end level -1 means no upper limit. The saw fills all 100 slots, so a pick that breaks a
    // limit can only turn into the fallback.
    PlatformGroupData group{0, 1, -1, {{saw, 100}}};
    pm->LoadData(PlatformCollectionData{"only saws", {group}}, 1);

    EXPECT_EQ(pm->PickPlatform(3).prefab.name, "Fallback") << "not before 4 blocks";
    // The first obstacle has no earlier one to keep its distance from, so the minimum of 4 blocks
    // is all that counts here.
    EXPECT_EQ(pm->PickPlatform(10).prefab.name, "Saw");
    EXPECT_EQ(pm->PickPlatform(13).prefab.name, "Fallback") << "3 >= 13 - 10";
    // 14 - 10 = 4 is more than the interval of 3, so the smallest possible gap is the interval
    // plus one.
    EXPECT_EQ(pm->PickPlatform(14).prefab.name, "Saw");
}

TEST_F(PlatformCatalogueTest, GroupsAreChosenByLevelAndTemplatesByChance)
{
    PlatformData straight = Kind(PlatformType::Normal, "Straight");
    straight.prefabs = {{{"EnvBlock", "StraightA"}, 70}, {{"EnvBlock", "StraightB"}, 30}};
    PlatformGroupData early{0, 1, 5, {{Kind(PlatformType::Normal, "Early"), 100}}};
    PlatformGroupData late{0, 6, -1, {{straight, 100}}};
    // Level 7 lies past the end of the first group (1 to 5) and inside the second (6 and up), so a
    // prefab named Early must not turn up.
    pm->LoadData(PlatformCollectionData{"levels", {early, late}}, 7);
    int b = 0;
    for (int n = 1; n <= 4000; ++n)
    {
        const std::string name = pm->PickPlatform(n).prefab.name;
        ASSERT_TRUE(name == "StraightA" || name == "StraightB") << name;
        b += name == "StraightB";
    }
    // The standard deviation of the share is the root of 0.3 * 0.7 / 4000, about 0.007, so the
    // tolerance of 0.03 is roughly four times that.
    EXPECT_NEAR(b / 4000.0, 0.30, 0.03);

    pm->LoadData(PlatformCollectionData{"levels", {early}}, 7);
    for (const PlatformData* entry : pm->PickTable())
    {
        // Compares addresses: the slots point at the fallback member of the manager itself, not at
        // a copy.
        EXPECT_EQ(entry, &pm->m_fallbackPlatformData);
    }
}

TEST_F(PlatformCatalogueTest, RecordDrawsWalkTheirListInOrder)
{
    PlatformGroupData group{0, 1, -1, {{Kind(PlatformType::Normal, "A"), 50}, {Kind(PlatformType::Obstacle, "B"), 50}}};
    // The group is built by hand and does not pass through LoadData, so its total is worked out
    // here, 50 + 50 = 100, before the draws.
    group.RecomputeTotalChance();
    EXPECT_EQ(group.totalChance, 100);
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i)
    {
        const PlatformData* d = group.GetRandomPlatformData();
        ASSERT_NE(d, nullptr);
        seen.insert(d->GetRandomPrefabName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
    // Empty records answer with null and an empty name instead of failing, so callers have to
    // check for both.
    EXPECT_EQ(PlatformGroupData{}.GetRandomPlatformData(), nullptr);
    EXPECT_EQ(PlatformData{}.GetRandomPrefabName(), "");
}

class ObstacleSequenceTest : public testing_support::EngineTest
{
protected:
    SpecialPlatformsManager* Make()
    {
        // The list of four is filled in by hand. The tests depend on its length, because the
        // sequence wraps and later turns random at 4.
        auto* sp = engine::GameObject::Create("sp")->AddComponent<SpecialPlatformsManager>();
        for (const char* name : {"O0", "O1", "O2", "O3"})
        {
            sp->currObstaclesList.push_back({{"EnvBlock", name}});
        }
        return sp;
    }
    std::vector<int> Run(SpecialPlatformsManager* sp, int count)
    {
        std::vector<int> got;
        for (int i = 0; i < count; ++i)
        {
            got.push_back(sp->NextObstacleIndex());
        }
        sp->ResetParams(); // the game over at the end of the run
        return got;
    }
    void Restart()
    {
        // The old engine is destroyed before the new one is built, so the two do not exist side by
        // side. The data folder stays the same, which lets stored preferences survive as they
        // would over a real restart. Components of the old engine must not be used afterwards, so
        // the test calls Make again.
        m_engine.reset();
        engine::EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<engine::Engine>(settings);
    }
};

TEST_F(ObstacleSequenceTest, AdvancesPerFinishedLevelThenTurnsRandomAcrossRestarts)
{
    using engine::PlayerPrefs::GetInt;
    CurrentGame::isBonusLevel = false;
    SpecialPlatformsManager* sp = Make();
    sp->OnLevelFinished(1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("OBFPID")) << "no step before the sequence is stored";

    // Five picks from a list of four: the fifth wraps around to index 0.
    EXPECT_EQ(Run(sp, 5), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(Run(sp, 2), (std::vector<int>{0, 1})) << "a game over replays the level's sequence";
    sp->OnLevelFinished(1);
    EXPECT_EQ(GetInt("OBFPID"), 1);
    CurrentGame::isBonusLevel = true;
    sp->OnLevelFinished(2);
    CurrentGame::isBonusLevel = false;
    EXPECT_EQ(GetInt("OBFPID"), 1) << "a bonus level does not step";

    Restart();
    sp = Make();
    // The stored step is 1, so after the restart the sequence starts at 1 instead of 0.
    EXPECT_EQ(Run(sp, 3), (std::vector<int>{1, 2, 3}));
    sp->OnLevelFinished(2);
    sp->OnLevelFinished(3);
    EXPECT_EQ(GetInt("OBFPID"), 3);
    EXPECT_EQ(GetInt("OBFPIDRAND"), 0);
    // The step reaches 4, the length of the list, so no starting index is left and the random flag
    // changes from 0 to 1.
    sp->OnLevelFinished(4);
    EXPECT_EQ(GetInt("OBFPID"), 4);
    EXPECT_EQ(GetInt("OBFPIDRAND"), 1);

    Restart();
    sp = Make();
    std::set<int> seen;
    // 50 runs of 4 give 200 picks. They have to stay within the list, and together they have to
    // reach all four entries.
    for (int run = 0; run < 50; ++run)
    {
        for (int index : Run(sp, 4))
        {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 4);
            seen.insert(index);
        }
    }
    EXPECT_EQ(seen.size(), 4u) << "random once the sequence is used up";
}

TEST_F(ObstacleSequenceTest, AnEmptyListHandsOutNothing)
{
    auto* sp = engine::GameObject::Create("sp")->AddComponent<SpecialPlatformsManager>();
    // -1 stands for no obstacle, so the index has to be checked before it is used on the list.
    EXPECT_EQ(sp->NextObstacleIndex(), -1);
    EXPECT_EQ(sp->GetObstacle(), nullptr);
}
