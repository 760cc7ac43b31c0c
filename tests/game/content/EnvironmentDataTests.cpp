// The environment's data files (level maps, obstacle lists; plain and encrypted, good and broken),
// the level table and the run bookkeeping that every game over resets.
#include "engine/io/AtomicFile.h"
#include "game/content/EnvironmentDataFiles.h"
#include "game/content/EnvironmentManager.h"
#include "game/session/CurrentGame.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

// The body goes in untouched, so the same helper builds good documents, faulty ones, an empty root
// from "", and a root that holds bare text instead of elements.
std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>" + body + "</Root>";
}

// Encrypts the body alone: the declaration and the root tags stay plain, and the cipher text
// becomes the text content of the root. The result is unwrapped without a check, so an encryption
// failure is not reported as a test expectation.
std::string Encrypted(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>" + XMLEncrypter::Encrypt(body).Value() + "</Root>";
}

std::string ReadAsset(const std::string& name)
{
    // A failed read is recorded as a non-fatal failure and yields an empty string. A fatal
    // assertion would not compile here, because it returns without a value from a function that
    // must return a string.
    auto bytes = engine::AtomicFile::Read(std::string(SWARMLINE_SOURCE_DIR) + "/assets/environment/" + name);
    EXPECT_TRUE(bytes.Ok()) << name;
    return bytes ? std::string(bytes.Value().begin(), bytes.Value().end()) : "";
}

using Placements = std::vector<PlatformPrefabData>;

} // namespace

TEST(LevelMapsFile, PlacementsRepeatByCountAndCarryTheirType)
{
    std::map<std::int32_t, LevelMap> maps;
    // Level 4 expands to four placements: A twice, B once because a missing count means 1, nothing
    // for C with count 0 or for the entry with count -3, and one for the bare element, which gets
    // an empty name and the Normal type.
    auto messages = EnvironmentDataFiles::ReadLevelMaps(
        Xml(R"(<Level id="4"><P id="A" count="2"/><P id="B" type="Finish"/><P id="C" count="0"/><P count="-3"/>)"
            R"(<P/></Level><Level id="5"/>)"),
        "maps", maps);
    EXPECT_TRUE(messages.errors.empty());
    // The size is asserted first because operator[] on a map inserts missing keys, so the lookups
    // below could otherwise pass on a level that was not read.
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[4].platforms, (Placements{{"A", PlatformType::Normal},
                                             {"A", PlatformType::Normal},
                                             {"B", PlatformType::Finish},
                                             {"", PlatformType::Normal}}));
    // A level without children still gets its own entry, with an empty list.
    EXPECT_TRUE(maps[5].platforms.empty());
}

TEST(LevelMapsFile, ALevelListedAgainKeepsOnlyItsLastList)
{
    // Level 9 is there beforehand to show that the reader replaces the contents of the map instead
    // of merging into them.
    std::map<std::int32_t, LevelMap> maps{{9, LevelMap{9, {{"Old", PlatformType::Normal}}}}};
    auto messages = EnvironmentDataFiles::ReadLevelMaps(
        Xml(R"(<Level id="1"><P id="A"/></Level><Level id="1" note="x"><P id="B" type="Obstacle"/></Level>)"), "maps",
        maps);
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(maps.count(9), 0u) << "the maps are cleared before reading";
    // The second list for id 1 replaces the first, so A is gone rather than placed before B.
    EXPECT_EQ(maps[1].platforms, (Placements{{"B", PlatformType::Obstacle}}));
    // The unknown attribute sits on the level whose list is kept: it costs a warning, and the
    // placements of that level are still read.
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_NE(messages.warnings[0].find("\"note\""), std::string::npos);
}

TEST(LevelMapsFile, AFaultStopsTheReadKeepingTheLevelsBeforeIt)
{
    struct Case
    {
        const char* faulty;
        const char* mentions;
    };
    // One fault per row: a missing attribute, an id that is text, a fractional count, a type in
    // the wrong case (names match case-sensitively), and an id above the 32-bit maximum of
    // 2147483647, which must be reported rather than wrapped.
    const Case cases[] = {
        {R"(<Level><P id="A"/></Level>)", "missing attribute \"id\""},
        {R"(<Level id="two"/>)", "\"id\" = \"two\""},
        {R"(<Level id="2"><P id="A" count="1.5"/></Level>)", "\"count\" = \"1.5\""},
        {R"(<Level id="2"><P id="A" type="normal"/></Level>)", "is not one of Normal, Obstacle, Finish"},
        {R"(<Level id="99999999999"/>)", "\"id\" = \"99999999999\""},
    };
    for (const Case& c : cases)
    {
        std::map<std::int32_t, LevelMap> maps;
        // The fault stands between a good level 1 and a good level 3. Finding level 1 alone shows
        // that earlier levels stay, that the level with the fault is not stored half read, and
        // that reading does not resume after it.
        auto messages = EnvironmentDataFiles::ReadLevelMaps(Xml(std::string(R"(<Level id="1"><P id="A"/></Level>)") +
                                                                c.faulty + R"(<Level id="3"><P id="C"/></Level>)"),
                                                            "LevelMaps.xml", maps);
        ASSERT_EQ(messages.errors.size(), 1u) << c.faulty;
        EXPECT_NE(messages.errors[0].find(c.mentions), std::string::npos) << messages.errors[0];
        EXPECT_NE(messages.errors[0].find("LevelMaps.xml"), std::string::npos) << messages.errors[0];
        EXPECT_EQ(maps.size(), 1u) << c.faulty;
        EXPECT_EQ(maps.count(1), 1u) << c.faulty;
    }
}

TEST(LevelMapsFile, UnreadableDocumentsGiveOneErrorAndNoMaps)
{
    // Three ways to be unreadable: a root that is not closed, a declaration with no root, and root
    // text that is neither elements nor valid cipher text.
    for (const std::string& text :
         {std::string("<Root><Level id=\"1\"/>"), std::string("<?xml version=\"1.0\"?>"), Xml("not-base64!")})
    {
        // The map starts with an entry so that the test sees it cleared even when the document
        // cannot be parsed.
        std::map<std::int32_t, LevelMap> maps{{1, {}}};
        auto messages = EnvironmentDataFiles::ReadLevelMaps(text, "maps", maps);
        EXPECT_EQ(messages.errors.size(), 1u) << text;
        EXPECT_TRUE(maps.empty()) << text;
    }
    std::map<std::int32_t, LevelMap> maps;
    EXPECT_TRUE(EnvironmentDataFiles::ReadLevelMaps(Xml(""), "maps", maps).errors.empty());
    EXPECT_TRUE(maps.empty()) << "an empty root leaves the maps empty";
}

TEST(LevelMapsFile, EncryptedFilesReadAsTheirPlainText)
{
    // The key is static and shared by the whole process, so it is set here to keep a value left by
    // other code from reaching this test.
    XMLEncrypter::key = XMLEncrypter::kDefaultKey;
    const std::string body = R"(<Level id="1"><P id="A" count="2"/></Level><Level id="2"><P id="B"/></Level>)";
    std::map<std::int32_t, LevelMap> plain, encrypted;
    // The same body is read in both forms and the lists are compared with each other, so the test
    // checks that decryption changes nothing about the result.
    EXPECT_TRUE(EnvironmentDataFiles::ReadLevelMaps(Xml(body), "plain", plain).errors.empty());
    auto messages = EnvironmentDataFiles::ReadLevelMaps(Encrypted(body), "encrypted", encrypted);
    EXPECT_TRUE(messages.errors.empty()) << (messages.errors.empty() ? "" : messages.errors[0]);
    ASSERT_EQ(encrypted.size(), 2u);
    EXPECT_EQ(encrypted[1].platforms, plain[1].platforms);
    EXPECT_EQ(encrypted[2].platforms, plain[2].platforms);

    // One level alone is plain XML, not a cipher block.
    std::map<std::int32_t, LevelMap> single;
    EXPECT_TRUE(
        EnvironmentDataFiles::ReadLevelMaps(Xml(R"(<Level id="7"><P id="X"/></Level>)"), "one", single).errors.empty());
    EXPECT_EQ(single[7].platforms, (Placements{{"X", PlatformType::Normal}}));
}

TEST(ObstacleListsFile, CohortsAreSkippedAndRepeatedLevelsAppend)
{
    ObstacleLists lists;
    // Starts with a name in the list to show that this reader adds to what is there, unlike the
    // level maps, which are cleared first.
    lists.AllObstaclesList = {"Earlier"};
    // Saw is skipped because its cohort is not empty, while an empty cohort counts as having none,
    // so Gap stays. Level 2 appears twice and collects Wall, Gap and then Wall.
    auto messages = EnvironmentDataFiles::ReadObstacles(
        Xml(R"(<Level id="2"><O name="Wall"/><O name="Saw" cohort="B"/><O name="Gap" cohort=""/></Level>)"
            R"(<Level id="3"><O name="Wall"/></Level><Level id="2"><O name="Wall"/></Level>)"),
        "obstacles", lists);
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(lists.ObstaclesForLevelDict[2], (std::vector<std::string>{"Wall", "Gap", "Wall"}));
    EXPECT_EQ(lists.ObstaclesForLevelDict[3], (std::vector<std::string>{"Wall"}));
    // The overall list follows file order across levels and keeps duplicates: Wall is in it three
    // times, once for each mention.
    EXPECT_EQ(lists.AllObstaclesList, (std::vector<std::string>{"Earlier", "Wall", "Gap", "Wall", "Wall"}));
}

TEST(ObstacleListsFile, FaultsStopTheReadAndEncryptedFilesRead)
{
    ObstacleLists lists;
    // The second obstacle of level 2 has no name. B comes before it in the same level, yet it
    // reaches neither list, so a level is added only once it has been read whole.
    auto messages = EnvironmentDataFiles::ReadObstacles(
        Xml(R"(<Level id="1"><O name="A"/></Level><Level id="2"><O name="B"/><O cohort=""/></Level><Level id="3"/>)"),
        "ObstacleLists.xml", lists);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("missing attribute \"name\""), std::string::npos) << messages.errors[0];
    EXPECT_EQ(lists.AllObstaclesList, (std::vector<std::string>{"A"}));
    EXPECT_EQ(lists.ObstaclesForLevelDict.count(2), 0u);

    ObstacleLists fromCipher;
    messages = EnvironmentDataFiles::ReadObstacles(
        Encrypted(R"(<Level id="1"><O name="A"/></Level><Level id="2"><O name="B"/></Level>)"), "enc", fromCipher);
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(fromCipher.AllObstaclesList, (std::vector<std::string>{"A", "B"}));
}

TEST(EnvironmentDataAssets, TheShippedFilesReadCleanly)
{
    std::map<std::int32_t, LevelMap> maps;
    // Reads the real asset, so the expected numbers below must follow when that file is edited.
    // Warnings are checked as well, which makes a misspelt attribute in the asset fail here.
    auto messages = EnvironmentDataFiles::ReadLevelMaps(ReadAsset(EnvironmentDataFiles::LevelMapsFile), "maps", maps);
    EXPECT_TRUE(messages.errors.empty() && messages.warnings.empty());
    ASSERT_EQ(maps.count(1), 1u);
    // Seven counts the placements after repeats by count are expanded, not the elements in the
    // file.
    EXPECT_EQ(maps[1].platforms.size(), 7u);
    EXPECT_EQ(maps[1].platforms[0], (PlatformPrefabData{"PlatformStraight", PlatformType::Normal}));

    ObstacleLists lists;
    messages = EnvironmentDataFiles::ReadObstacles(ReadAsset(EnvironmentDataFiles::ObstacleListsFile), "obs", lists);
    EXPECT_TRUE(messages.errors.empty() && messages.warnings.empty());
    EXPECT_EQ(lists.ObstaclesForLevelDict[3], (std::vector<std::string>{"ObstacleSweeper", "ObstacleGap"}));
}

class EnvironmentManagerTest : public testing_support::EngineTest
{
protected:
    // Makes a new manager on a new object at each call, so a test calls it once and keeps the
    // pointer.
    EnvironmentManager* Manager() { return engine::GameObject::Create("env")->AddComponent<EnvironmentManager>(); }
};

TEST_F(EnvironmentManagerTest, LevelTableKeepsTheFirstRecordOfAnId)
{
    EnvironmentManager* env = Manager();
    // Id 3 is listed twice and the first record wins, so the table has two entries. This is the
    // opposite of the level maps file, where the last list wins.
    env->DefaultLevels.LevelsList = {{3, "Levels/A"}, {1, "Levels/B"}, {3, "Levels/C"}};
    env->LoadCustomLevels();
    ASSERT_EQ(env->LevelsDict.size(), 2u);
    EXPECT_EQ(env->LevelsDict[3].LevelPrefab, "Levels/A");

    // Before any map data is loaded, the lookup answers null instead of inserting an empty map, so
    // callers have to check the result.
    EXPECT_EQ(env->GetLevelMapForLevelID(1), nullptr);
    env->LoadLevelsData({"maps", Xml(R"(<Level id="1"><P id="A"/></Level><Level id="2"/>)")});
    ASSERT_NE(env->GetLevelMapForLevelID(1), nullptr);
    EXPECT_EQ(env->LevelsDataDict().size(), 2u);
}

TEST_F(EnvironmentManagerTest, ReturnsLeaveTheQueueUnlessAtItsHeadAndEndGameResets)
{
    EnvironmentManager* env = Manager();
    // Ending a game that was not started must work too and leave the counters at zero.
    env->EndGame(true);
    EXPECT_EQ(env->TotalBlkCount(), 0);
    EXPECT_TRUE(env->Queue().empty());

    std::vector<engine::GameObject*> blocks;
    // One block more than the queue holds: blocks 0 to 9 are accepted and block 10 is refused,
    // which Enqueue reports by returning false.
    for (int i = 0; i < EnvironmentManager::maxBlocksInQ + 1; ++i)
    {
        blocks.push_back(engine::GameObject::Create("b" + std::to_string(i)));
        EXPECT_EQ(env->Enqueue(blocks.back()), i < EnvironmentManager::maxBlocksInQ);
    }
    EXPECT_TRUE(env->QueueFull());
    env->ReturnEnvBlock(blocks[2]); // queued, not the head
    EXPECT_EQ(env->Queue().size(), 10u);
    EXPECT_FALSE(env->IsMapped(blocks[2]));
    // Returning the head takes it out of the queue as well, so the size drops from 10 to 9 and
    // block 1 becomes the new head.
    env->ReturnEnvBlock(blocks[0]);
    EXPECT_EQ(env->Queue().size(), 9u);
    EXPECT_TRUE(env->Queue().front() == blocks[1]);
    EXPECT_FALSE(env->IsMapped(blocks[0]));
    // Passes by returning normally; a null block has to be tolerated.
    env->ReturnEnvBlock(nullptr);

    env->EndGame(true);
    EXPECT_TRUE(env->Queue().empty());
    EXPECT_FALSE(env->IsMapped(blocks[3]));
}

TEST_F(EnvironmentManagerTest, SpecialBlocksAreDueSoonerAsLevelsRise)
{
    // The inclusive bounds shrink from 6 to 10 at level 2 down to 3 to 6 at level 20. Level 60
    // gives the same pair, so the gap does not keep shrinking.
    const struct
    {
        int level, lo, hi;
    } cases[] = {{2, 6, 10}, {11, 4, 8}, {20, 3, 6}, {60, 3, 6}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(EnvironmentManager::SpecialBlockGapBounds(c.level), std::make_pair(c.lo, c.hi)) << c.level;
    }

    EnvironmentManager* env = Manager();
    env->DefaultLevels.LevelsList = {};
    // The level is global and outlives this test, so it is saved here and put back at the end.
    const int level = CurrentGame::level;
    CurrentGame::level = 1;
    env->StartDynamicGen();
    EXPECT_FALSE(env->CanShowSpecialBlock()) << "none on the first level";
    env->EndGame(true);
    CurrentGame::level = 2;
    std::set<int> due;
    // At level 2 the due block is one of five values, 6 to 10. If they are equally likely, 300
    // runs miss a given one with a chance of 0.8 to the power 300, so the set comparison is not a
    // matter of luck.
    for (int i = 0; i < 300; ++i)
    {
        // The order matters: the reset makes the next start draw a fresh gap, and generation is
        // stopped before the due block is read.
        env->EndGame(true);
        env->StartDynamicGen();
        env->StopEnvGen();
        ASSERT_TRUE(env->CanShowSpecialBlock());
        due.insert(env->NextSpecialBlock());
    }
    EXPECT_EQ(due, (std::set<int>{6, 7, 8, 9, 10})) << "both bounds included";
    CurrentGame::level = level;
    env->EndGame(true);
}
