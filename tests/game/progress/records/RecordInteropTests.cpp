// Files we write, read back by the standard .NET formatter (nrbfcheck under mono): they must give
// the same neutral JSON as our own records. Skipped, with the reason, where mono is missing.
#include "engine/io/AtomicFile.h"
#include "game/progress/records/NeutralJson.h"
#include "game/progress/records/SaveDataCodec.h"
#include "game/progress/records/VirtualStorageDataCodec.h"
#include "tests/engine/io/FixtureFiles.h"
#include "tests/engine/io/TinyJson.h"
#include "tests/game/progress/records/RecordTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

// One file to check. `name` is the file stem and the failure label; `kind` is passed to the
// checker as its argument and also picks the reader in the round-trip test.
struct Written
{
    const char* name;
    const char* kind;
    std::vector<uint8_t> bytes;
    std::string expectedJson;
};

// Builds the cases afresh on each call, so both tests below work from the same records without
// sharing state. The expected JSON comes from the records themselves where no fixture is used, and
// from the fixture text for "rich", "vs_fresh" and "vs_250".
std::vector<Written> FilesWeWrite()
{
    std::vector<Written> out;
    SaveData fresh = records_test::FreshSave();
    out.push_back({"fresh", "save", SaveDataCodec::Write(fresh).Value(), NeutralJson::Save(fresh)});
    SaveData rich = records_test::RichSave();
    // The fixture's text is expected here instead of our own dump, so a mistake made alike by the
    // codec and by NeutralJson can't cancel out.
    out.push_back({"rich", "save", SaveDataCodec::Write(rich).Value(),
                   fixtures::ReadText(fixtures::NrbfDir() + "rich_save.json")});
    // Characters outside ASCII, a long list and a large map exercise escapes, capacities and
    // bucket counts.
    SaveData odd = records_test::RichSave();
    // The key holds a two-byte UTF-8 character and the description a four-byte one, which takes
    // two UTF-16 units in the JSON. The count is negative to cover the sign.
    odd.GameStats->Set("STAT_\xc3\xa9",
                       std::make_shared<GameStat>("STAT_\xc3\xa9", "caf\xc3\xa9 \xf0\x9f\x98\x80", -7, "", true));
    odd.playerData->availableLevelIDS = std::vector<int32_t>(1000, 9);
    // With char_1 and char_2 from RichSave the map ends at 302 entries. `i % 4` cycles the raw
    // status values 0 to 3.
    for (int i = 0; i < 300; ++i)
    {
        odd.gameItemsNewStatusMap->Set("item_" + std::to_string(i), NewItemStatus(i % 4));
    }
    // The key is present but its record is null, which must stay distinct from a missing key.
    odd.playerCharacterData->InfoDict->Set("char_3", nullptr);
    out.push_back({"odd", "save", SaveDataCodec::Write(odd).Value(), NeutralJson::Save(odd)});
    // A character record before any character was chosen: null selection, null map.
    SaveData unchosen = records_test::FreshSave();
    unchosen.playerCharacterData = std::make_shared<PlayerCharacterData>();
    out.push_back({"unchosen", "save", SaveDataCodec::Write(unchosen).Value(), NeutralJson::Save(unchosen)});
    auto vsFresh = records_test::Currency(100);
    out.push_back({"vs_fresh", "vs", VirtualStorageDataCodec::Write(vsFresh).Value(),
                   fixtures::ReadText(fixtures::NrbfDir() + "vs_fresh.json")});
    auto vs250 = records_test::Currency(250);
    out.push_back({"vs_250", "vs", VirtualStorageDataCodec::Write(vs250).Value(),
                   fixtures::ReadText(fixtures::NrbfDir() + "vs_250.json")});
    return out;
}

} // namespace

TEST(RecordInterop, StandardFormatterReadsWhatWeWrite)
{
    std::string why = records_test::CheckerUnavailable();
    if (!why.empty())
    {
        GTEST_SKIP() << why;
    }
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("swarmline-interop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Written& w : FilesWeWrite())
    {
        std::string path = (dir / (std::string(w.name) + ".QAV")).string();
        ASSERT_TRUE(engine::AtomicFile::Write(path, w.bytes).Ok());
        int exitCode = -1;
        std::string json = records_test::RunChecker(path, w.kind, exitCode);
        // RunChecker gives -1 when the process did not exit normally, so a killed checker fails
        // here as well as one that reports an error.
        ASSERT_EQ(exitCode, 0) << w.name << ": nrbfcheck refused the file";
        auto theirs = tinyjson::Parse(json);
        auto ours = tinyjson::Parse(w.expectedJson);
        ASSERT_TRUE(theirs && ours) << w.name;
        // Parsed values are compared, so only the content has to agree, not the checker's spacing
        // or layout.
        EXPECT_TRUE(*theirs == *ours) << w.name << "\nnrbfcheck:\n" << json << "\nours:\n" << w.expectedJson;
    }
    std::filesystem::remove_all(dir);
}

TEST(RecordInterop, OurReaderRoundTripsWhatWeWrite)
{
    for (const Written& w : FilesWeWrite())
    {
        // Needs no mono. `kind` is a `const char*`, so it is made a string first; a bare `==`
        // would compare addresses.
        std::string json = std::string(w.kind) == "vs"
                               ? NeutralJson::VirtualStorage(VirtualStorageDataCodec::Read(w.bytes).Value())
                               : NeutralJson::Save(SaveDataCodec::Read(w.bytes).Value());
        // Compares text, unlike the test above, so for the fixture cases NeutralJson must also
        // reproduce the file's exact formatting.
        EXPECT_EQ(json, w.expectedJson) << w.name;
    }
}
