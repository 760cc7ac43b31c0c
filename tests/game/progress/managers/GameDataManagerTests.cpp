// The save data manager: the first start's fresh file, loading and merging a stored file (what the
// empty character catalogue cannot take is dropped and the file kept aside, everything else kept),
// a wrong root, the testLevel override, the high-score rules, operations on unknown ids, the
// catalogue operations, delayed saves and overwriting the progress as a whole.
#include "engine/core/Log.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

using namespace engine;
using namespace progress_test;
using testing_support::TempDir;

namespace
{

/// Counts gameSaved while it lives.
struct SaveCounter
{
    // Declared before connection: members are destroyed in reverse order, so the handler is
    // disconnected while the count it writes to still exists. The handler holds this object's
    // address, so a copy would not count for itself.
    int count = 0;
    Connection connection{GameDataManager::gameSaved, [this] { ++count; }};
};

// The two numbers are price and base level. char_1 costs 500 with base level 0, and char_2 is free
// with base level 3, so the rules for the first, the free and the raised character can be told
// apart.
ItemCatalogue TwoCharacters()
{
    ItemCatalogue c;
    c.itemIDs = {"char_1", "char_2", "glove_1"};
    c.characters = {{"char_1", 500, 0}, {"char_2", 0, 3}};
    return c;
}

// The name is appended as it is, so NrbfDir() has to end in a separator.
std::string Fixture(const char* name) { return fixtures::NrbfDir() + name; }
} // namespace

TEST(GameDataManager, FirstStartWritesTheDefaults)
{
    ProgressScene scene;
    SaveData save = ReadSave(scene.Dir());
    // Stops the test if any record is missing, because the lines below dereference them.
    ASSERT_TRUE(save.playerData && save.upgradesData && save.pickupWordsData && save.gameItemsNewStatusMap);
    EXPECT_EQ(save.playerData->Level, 1);
    EXPECT_EQ(save.playerData->CurrLevelFails, 0);
    // The list is absent, which is not the same as present and empty.
    EXPECT_FALSE(save.playerData->availableLevelIDS.has_value());
    EXPECT_EQ(save.upgradesData->CharactersStartLevel, 1);
    EXPECT_EQ(save.upgradesData->RocketCapacityLevel, 1);
    EXPECT_EQ(save.upgradesData->EarningsLevel, 1);
    // The current word starts at index 0, while the last letter and the last word start at -1, an
    // index no real entry can have.
    EXPECT_EQ(save.pickupWordsData->currentWordIndex, 0);
    EXPECT_EQ(save.pickupWordsData->lastPickedLetterIndex, -1);
    EXPECT_EQ(save.pickupWordsData->lastCompletedWordIndex, -1);
    EXPECT_TRUE(save.gameItemsNewStatusMap->Empty());
    EXPECT_FALSE(save.playerCharacterData);
    // The statistics manager has handed its seven counters over; they reach the file on the next save.
    scene.data->Save();
    EXPECT_EQ(ReadSave(scene.Dir()).GameStats->Size(), 7u);
    EXPECT_FALSE(std::filesystem::exists(scene.SavePath() + ".corrupt"));
}

TEST(GameDataManager, AStoredFileWithACharacterRecordKeepsEverythingTheCatalogueCanTake)
{
    TempDir dir;
    // The file has to be in place before the scene is built, because the save data is loaded while
    // the managers start. The log capture is also created first, so that it sees the messages of
    // that load.
    std::filesystem::copy_file(Fixture("rich_save.QAV"), dir.Path() + "/MainData.QAV");
    LogCapture log;
    ProgressScene scene(dir.Path());
    // The character catalogue is empty, as the game runs: the character record cannot be taken...
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "dropped SaveData.playerCharacterData: the character catalogue is empty"));
    // Dropping one record is a warning. The error is kept for a file that cannot be used at all.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Error loading save file"));
    // ...but the statistics after it and every other record are.
    EXPECT_EQ(scene.data->GetCurrLevel(), 37);
    EXPECT_EQ(scene.data->GetGameUpgradesData()->RocketCapacityLevel, 7);
    EXPECT_EQ(scene.data->GetPickupWordsData()->lastPickedLetterIndex, 2);
    EXPECT_EQ(scene.stats->GetStatValue(GameStatistics::HIGHSCORE), 480);
    EXPECT_EQ(scene.stats->GetStatValue(GameStatistics::PLAY_TIME), 3600);
    ASSERT_TRUE(scene.data->GetPlayerData()->availableLevelIDS.has_value());
    // The ids come back in their stored order, 3, 1, 2, 5, 4, and are not sorted.
    EXPECT_EQ(*scene.data->GetPlayerData()->availableLevelIDS, (std::vector<int32_t>{3, 1, 2, 5, 4}));
    // The original is kept aside with its character record; the new file holds what was taken.
    EXPECT_EQ(ReadFile(dir.Path() + "/MainData.QAV.corrupt"), fixtures::ReadBytes(Fixture("rich_save.QAV")));
    // No Save is called here: the start-up itself has already replaced the file with the records
    // it took.
    SaveData rewritten = ReadSave(dir.Path());
    EXPECT_EQ(rewritten.playerData->Level, 37);
    EXPECT_EQ((*rewritten.GameStats->Find("STAT_PLAY_COUNT"))->Count(), 12);
}

TEST(GameDataManager, WithTheCatalogueTheCharacterRecordAndKnownBadgesAreTaken)
{
    TempDir dir;
    std::filesystem::copy_file(Fixture("rich_save.QAV"), dir.Path() + "/MainData.QAV");
    ItemCatalogue catalogue = TwoCharacters();
    catalogue.itemIDs = {"char_1", "glove_1"}; // char_2's badge is unknown to it and is dropped
    // The catalogue is set in the set-up callback, before the managers start, because the load
    // decides by it what to take. Set after the load, it would come too late to keep the character
    // record.
    ProgressScene scene(dir.Path(), [&](ProgressScene& s) { s.data->SetItemCatalogue(catalogue); });
    EXPECT_EQ(scene.data->GetCurrentSelectedCharacter(), "char_1");
    // char_2 is missing from itemIDs but still listed under characters, so its record is taken
    // while its badge is not. The two lists are checked separately.
    ASSERT_TRUE(scene.data->GetPlayerCharacterDataInfo("char_2"));
    EXPECT_EQ(scene.data->GetPlayerCharacterDataInfo("char_2")->upgradeLevel, 3);
    EXPECT_EQ(scene.data->GetGameItemStatus("char_1"), NewItemStatus::Checked);
    // Locked is also the answer for an id without a badge entry, so the dropped badge reads the
    // same as one never seen.
    EXPECT_EQ(scene.data->GetGameItemStatus("char_2"), NewItemStatus::Locked);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/MainData.QAV.corrupt")) << "nothing had to be dropped";
}

TEST(GameDataManager, AFileWithAnotherRootIsKeptAsideAndReplacedByTheDefaults)
{
    TempDir dir;
    // This file is readable but holds the virtual storage's data, so it is refused for its root
    // type and not for damaged bytes.
    std::filesystem::copy_file(Fixture("vs_250.QAV"), dir.Path() + "/MainData.QAV");
    std::filesystem::copy_file(Fixture("rich_save.QAV"), dir.Path() + "/MainData.QAV.corrupt"); // an earlier one
    LogCapture log;
    ProgressScene scene(dir.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error loading save file! Overwriting new one..."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "QAVVirtualStorage.VirtualStorageData"));
    // The plain .corrupt name is taken, so the refused file goes to .corrupt.1. The check after
    // this one shows that the earlier file was not overwritten.
    EXPECT_EQ(ReadFile(dir.Path() + "/MainData.QAV.corrupt.1"), fixtures::ReadBytes(Fixture("vs_250.QAV")));
    EXPECT_EQ(ReadFile(dir.Path() + "/MainData.QAV.corrupt"), fixtures::ReadBytes(Fixture("rich_save.QAV")));
    EXPECT_EQ(ReadSave(dir.Path()).playerData->Level, 1);
}

TEST(GameDataManager, TestLevelOverridesTheLevelWheneverThePlayerRecordIsFetched)
{
    // The inner block ends the first scene before the second one opens the same directory, while
    // the directory itself outlives both.
    TempDir dir;
    {
        ProgressScene first(dir.Path());
        first.data->GetPlayerData()->Level = 12;
        first.data->Save();
    }
    ProgressScene scene(dir.Path(), [](ProgressScene& s) { s.data->testLevel = 5; });
    // The order of these three checks matters. GetCurrLevel reads the record as loaded and gives
    // 12; GetPlayerData writes the 5 into the record, and from then on GetCurrLevel gives 5 too.
    EXPECT_EQ(scene.data->GetCurrLevel(), 12);
    EXPECT_EQ(scene.data->GetPlayerData()->Level, 5);
    EXPECT_EQ(scene.data->GetCurrLevel(), 5);
    scene.data->Save();
    // The override is not just a view: once the record has been fetched, the next save stores 5 in
    // place of 12.
    EXPECT_EQ(ReadSave(dir.Path()).playerData->Level, 5);
}

TEST(GameDataManager, HighScoreIsKeptOnlyWhenBeatenAndStartsAtZeroAfterARestart)
{
    TempDir dir;
    {
        ProgressScene scene(dir.Path());
        SaveCounter saves;
        scene.data->SetHighscore(10);
        // 7 does not beat 10, so neither the value nor the file is touched and the save count
        // stays at one. The forced setter below skips the comparison, lowers the value to 3 and
        // saves.
        scene.data->SetHighscore(7);
        EXPECT_EQ(scene.data->GetHighscore(), 10);
        EXPECT_EQ(saves.count, 1);
        scene.data->SetHighScoreForced(3);
        EXPECT_EQ(scene.data->GetHighscore(), 3);
        EXPECT_EQ(saves.count, 2);
    }
    ProgressScene restarted(dir.Path());
    // Both changes above caused a save, yet a new manager on the same directory answers 0, so this
    // value is not restored from the file.
    EXPECT_EQ(restarted.data->GetHighscore(), 0);
}

TEST(GameDataManager, OperationsOnAbsentIdsAndNullRecords)
{
    ProgressScene scene;
    SaveCounter saves;
    scene.data->SetGameItemStatus("nope", NewItemStatus::New);
    EXPECT_EQ(scene.data->GetGameItemStatus("nope"), NewItemStatus::Locked);
    EXPECT_EQ(saves.count, 1) << "writes the file in every case";
    // A null record is ignored: nothing is saved, and the records already held stay in place, as
    // the check after these calls shows.
    scene.data->SetPlayerData(nullptr);
    scene.data->SetPickUpWordsData(nullptr);
    scene.data->SetGameUpgradesData(nullptr);
    EXPECT_EQ(saves.count, 1);
    ASSERT_TRUE(scene.data->GetPickupWordsData() && scene.data->GetGameUpgradesData());
    // No character record (the game never makes one without the catalogue): all of these are no-ops.
    EXPECT_EQ(scene.data->GetPlayerCharacterDataInfo("char_1"), nullptr);
    scene.data->SetCharacterUnlocked("char_1");
    scene.data->SetCurrentSelectedCharacter("char_1");
    // Even a valid info object is not stored, since there is no character record to put it in, and
    // nothing is written.
    scene.data->SetPlaterCharacterDataInfo("char_1", std::make_shared<PlayerCharacterDataInfo>());
    EXPECT_EQ(scene.data->GetCurrentSelectedCharacter(), "");
    EXPECT_EQ(saves.count, 1);
}

TEST(GameDataManager, CatalogueOperations)
{
    ProgressScene scene;
    scene.data->SetItemCatalogue(TwoCharacters());
    // The status map has to be built first: a status set for an id that is not in it is lost, as
    // "nope" shows in the test above.
    scene.data->InitGameItemsStatusMap();
    // Both badges are set to New before InitCharactersData so that its change of char_2 to Checked
    // can be seen.
    scene.data->SetGameItemStatus("char_1", NewItemStatus::New);
    scene.data->SetGameItemStatus("char_2", NewItemStatus::New);
    scene.data->InitCharactersData();
    EXPECT_EQ(scene.data->GetCurrentSelectedCharacter(), "char_1");
    EXPECT_TRUE(scene.data->GetPlayerCharacterDataInfo("char_1")->isUnlocked) << "the first is unlocked";
    // The catalogue gives char_1 a base level of 0, which becomes 1, while the 3 of char_2 is
    // taken as it is.
    EXPECT_EQ(scene.data->GetPlayerCharacterDataInfo("char_1")->upgradeLevel, 1);
    EXPECT_TRUE(scene.data->GetPlayerCharacterDataInfo("char_2")->isUnlocked) << "cost 0";
    EXPECT_EQ(scene.data->GetPlayerCharacterDataInfo("char_2")->upgradeLevel, 3);
    EXPECT_EQ(scene.data->GetGameItemStatus("char_2"), NewItemStatus::Checked);

    scene.data->SetGameItemStatus("glove_1", NewItemStatus::New);
    // Created after the glove's status was set, because that call saves too and would be counted.
    SaveCounter saves;
    scene.data->SetCurrentSelectedCharacter("char_2");
    // One selection raises gameSaved twice. The call below adds a single save, which makes three.
    EXPECT_EQ(saves.count, 2);
    scene.data->SetAllUnlockedItemsToChecked();
    EXPECT_EQ(scene.data->GetGameItemStatus("glove_1"), NewItemStatus::Checked);
    EXPECT_EQ(saves.count, 3);
    SaveData save = ReadSave(scene.Dir());
    ASSERT_TRUE(save.playerCharacterData);
    EXPECT_EQ(save.playerCharacterData->CurrSelected, "char_2");
}

TEST(GameDataManager, DelayedSaveRunsOnceAndADirectSaveCancelsIt)
{
    ProgressScene scene;
    SaveCounter saves;
    // At 60 frames a second the first request is due after 30 frames and the second would be due
    // after 6. No save after 20 frames shows that the shorter delay did not replace the longer
    // one, and one save after 40 shows that the first still ran.
    scene.data->AutoSaveIn(0.5f);
    scene.data->AutoSaveIn(0.1f); // ignored: one is pending
    EXPECT_TRUE(scene.data->IsBusyWaitingForAutoSave());
    scene.harness->Step(20);
    EXPECT_EQ(saves.count, 0);
    scene.harness->Step(20);
    EXPECT_EQ(saves.count, 1);
    EXPECT_FALSE(scene.data->IsBusyWaitingForAutoSave());

    scene.data->AutoSaveIn(0.5f);
    scene.data->Save();
    EXPECT_FALSE(scene.data->IsBusyWaitingForAutoSave());
    // 60 frames are a full second, well past the half-second delay. Had the direct save left the
    // delayed one pending, the count would now be three.
    scene.harness->Step(60);
    EXPECT_EQ(saves.count, 2) << "the cancelled delayed save never ran";
}

TEST(GameDataManager, OverwritingTheProgressSavesAndReloadsTheStatistics)
{
    ProgressScene scene;
    int updates = 0;
    Connection c(GameDataManager::gameSaveUpdated, [&] { ++updates; });
    // Only the player record and the statistics are filled in; the other records stay null.
    SaveData incoming;
    incoming.playerData = std::make_shared<PlayerData>(PlayerData{9, 2, std::nullopt});
    incoming.GameStats = std::make_shared<GameStatMap>();
    // The description "x" differs from the defined one on purpose, so the check below can tell
    // which of the two is used.
    incoming.GameStats->Set("STAT_PLAY_COUNT", std::make_shared<GameStat>("STAT_PLAY_COUNT", "x", 12, "", false));
    incoming.GameStats->Set("STAT_UNKNOWN", std::make_shared<GameStat>("STAT_UNKNOWN", "x", 4, "", false));
    scene.data->OverWriteSaveData(incoming);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(scene.data->GetCurrLevel(), 9);
    // The statistics manager already holds the new count without a restart, so the overwrite
    // itself makes it read the incoming map again.
    EXPECT_EQ(scene.stats->GetStatValue(GameStatistics::PLAY_COUNT), 12);
    auto record = scene.stats->GetGameStat(GameStatistics::PLAY_COUNT);
    EXPECT_EQ(record->Description(), "Play Count") << "descriptions come from the definitions";
    // Saved once more so that the file reflects what the statistics manager kept after the reload.
    scene.data->Save();
    SaveData save = ReadSave(scene.Dir());
    EXPECT_EQ(save.playerData->Level, 9);
    EXPECT_FALSE(save.GameStats->Contains("STAT_UNKNOWN")) << "an undefined statistic is not kept";
    EXPECT_EQ((*save.GameStats->Find("STAT_PLAY_COUNT"))->Count(), 12);
}
