// The save and currency records against the standard formatter's fixtures: decoding to their
// JSON, writing their exact bytes, merge-friendly reads of damaged files and mapping errors.
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/progress/records/FrameworkForms.h"
#include "game/progress/records/NeutralJson.h"
#include "game/progress/records/SaveDataCodec.h"
#include "game/progress/records/VirtualStorageDataCodec.h"
#include "tests/engine/io/FixtureFiles.h"
#include "tests/engine/io/TinyJson.h"
#include "tests/game/progress/records/RecordTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using engine::Result;
using engine::nrbf::Graph;
using engine::nrbf::NrbfReader;
using engine::nrbf::Value;

namespace
{

// The neutral JSON of a fixture file decoded by our codec, or the error.
Result<std::string> Dump(const std::vector<uint8_t>& bytes, bool currency)
{
    // The two codecs return different record types, so each branch dumps its own record or rewraps
    // its message, giving callers a single result type.
    if (currency)
    {
        auto d = VirtualStorageDataCodec::Read(bytes);
        if (!d)
        {
            return engine::Error{d.ErrorMessage()};
        }
        return NeutralJson::VirtualStorage(d.Value());
    }
    auto s = SaveDataCodec::Read(bytes);
    if (!s)
    {
        return engine::Error{s.ErrorMessage()};
    }
    return NeutralJson::Save(s.Value());
}

// `rfind` from position 0 can match only at the start, which makes this a prefix test: "vs_250"
// passes, "rich_save" does not.
bool IsCurrency(const std::string& name) { return name.rfind("vs_", 0) == 0; }

// rich_save with `from` replaced by `to` (same length) at its first occurrence.
std::vector<uint8_t> Patched(const std::string& from, const std::string& to)
{
    // The replacement is copied over the bytes in place. Equal lengths matter because strings in
    // the stream carry a length prefix, and a different size would disturb everything after it.
    std::vector<uint8_t> b = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
    auto it = std::search(b.begin(), b.end(), from.begin(), from.end());
    EXPECT_NE(it, b.end()) << from;
    std::copy(to.begin(), to.end(), it);
    return b;
}

// The first `n` bytes of rich_save.
std::vector<uint8_t> Truncated(size_t n)
{
    std::vector<uint8_t> b = fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV");
    // `n` has to be below the file's size; a larger value would pad with zero bytes instead of
    // cutting.
    b.resize(n);
    return b;
}

} // namespace

TEST(SaveDataCodec, EveryFixtureDecodesToItsJson)
{
    for (const std::string& name : fixtures::NrbfNames())
    {
        auto json = Dump(fixtures::ReadBytes(fixtures::NrbfDir() + name + ".QAV"), IsCurrency(name));
        ASSERT_TRUE(json.Ok()) << name << ": " << json.ErrorMessage();
        std::string expected = fixtures::ReadText(fixtures::NrbfDir() + name + ".json");
        auto ours = tinyjson::Parse(json.Value());
        auto theirs = tinyjson::Parse(expected);
        ASSERT_TRUE(ours && theirs) << name;
        EXPECT_TRUE(*ours == *theirs) << name << "\n" << json.Value();
        // Equal structure is checked first, so a failure here alone means the values agree and
        // only order, escapes or layout differ.
        EXPECT_EQ(json.Value(), expected) << name << ": the text should match byte for byte too";
    }
}

TEST(SaveDataCodec, WritingTheFixturesRecordsGivesTheirBytes)
{
    for (const std::string& name : fixtures::NrbfNames())
    {
        std::vector<uint8_t> bytes = fixtures::ReadBytes(fixtures::NrbfDir() + name + ".QAV");
        // The fixture library name has to be passed in, because Write otherwise puts in the game's
        // own. Equal bytes also prove that Read keeps the order of map entries and list items.
        Result<std::vector<uint8_t>> again =
            IsCurrency(name) ? VirtualStorageDataCodec::Write(VirtualStorageDataCodec::Read(bytes).Value(),
                                                              fixtures::kFixtureLibrary)
                             : SaveDataCodec::Write(SaveDataCodec::Read(bytes).Value(), fixtures::kFixtureLibrary);
        ASSERT_TRUE(again.Ok()) << name << ": " << again.ErrorMessage();
        EXPECT_EQ(again.Value(), bytes) << name;
    }
    // Records built in code, not decoded, give the same bytes as well.
    EXPECT_EQ(SaveDataCodec::Write(records_test::RichSave(), fixtures::kFixtureLibrary).Value(),
              fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV"));
    // Covers the currency codec in the same way, with a balance of 250 and every other field taken
    // from Currency.
    EXPECT_EQ(VirtualStorageDataCodec::Write(records_test::Currency(250), fixtures::kFixtureLibrary).Value(),
              fixtures::ReadBytes(fixtures::NrbfDir() + "vs_250.QAV"));
}

TEST(SaveDataCodec, FreshDefaultsUnderUtcAreTheFreshFixture)
{
    // The value is copied before `setenv` runs, since that may invalidate the pointer `getenv`
    // returned. The null check is kept for the end, where an unset variable must be unset again,
    // not set to an empty string.
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Must be built after `tzset`: the default LastOfflineStamp depends on the local time zone, so
    // a record made earlier could carry another zone's ticks.
    SaveData fresh = records_test::FreshSave();
    EXPECT_EQ(SaveDataCodec::Write(fresh, fixtures::kFixtureLibrary).Value(),
              fixtures::ReadBytes(fixtures::NrbfDir() + "fresh_save.QAV"));
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // A fresh GameUpgradesData is made here to pick up the new zone. Local midnight of year 1 in
    // New York is some hours later in UTC, hence ticks above zero.
    EXPECT_GT(GameUpgradesData().LastOfflineStamp.ticks, 0) << "west of UTC the local zero converts to later ticks";
    // The checks above are EXPECTs, which do not return on failure, so the zone is put back for
    // the tests that follow.
    if (old)
    {
        ::setenv("TZ", saved.c_str(), 1);
    }
    else
    {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(SaveDataCodec, DefaultLibraryIsTheGamesAndReadingIgnoresIt)
{
    auto bytes = SaveDataCodec::Write(records_test::RichSave());
    ASSERT_TRUE(bytes.Ok());
    const std::string text(bytes.Value().begin(), bytes.Value().end());
    // The library name is stored as plain text in the stream, so searching the raw bytes is enough
    // to find it.
    EXPECT_NE(text.find("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"), std::string::npos);
    EXPECT_EQ(text.find("GameData"), std::string::npos);
    // Read is given no library name, yet must yield the same records as the fixture, which was
    // written under another one.
    auto back = SaveDataCodec::Read(bytes.Value());
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(NeutralJson::Save(back.Value()), fixtures::ReadText(fixtures::NrbfDir() + "rich_save.json"));
}

TEST(SaveDataCodec, MergeFriendlyReadKeepsEverythingThatMaps)
{
    // A statistic whose count is a Boolean, and a player record of an unknown class.
    auto graph = NrbfReader::Decode(Patched("PlayerData\x03", "PlayerDatx\x03"));
    // The \x03 in the patch is the low byte of the member count that follows a class name in its
    // own record. It ties the match to PlayerData's definition, with its three members, and not to
    // a mention of the type elsewhere.
    ASSERT_TRUE(graph.Ok()) << graph.ErrorMessage();
    Graph& g = graph.Value();
    // Walks from the root to the second key/value pair, which is STAT_PLAY_COUNT in the fixture's
    // order. `g` refers to the decoded graph itself, so the edit is what FromGraph will read.
    auto stats = g.Member(g.Root(), "GameStats")->Object();
    auto pairs = g.Member(stats, "KeyValuePairs")->Object();
    auto secondStat = g.Member(g.Values(pairs)[1].Object(), "value")->Object();
    // Index 2 is statCount, after the id and the description.
    g.Values(secondStat)[2] = Value::Bool(true);

    auto partial = SaveDataCodec::FromGraph(g);
    ASSERT_TRUE(partial.Ok()) << partial.ErrorMessage();
    const auto& p = partial.Value();
    // The reports follow the order of SaveData's members, so the statistic comes before the player
    // record.
    ASSERT_EQ(p.dropped.size(), 2u);
    EXPECT_EQ(p.dropped[0], "SaveData.GameStats[\"STAT_PLAY_COUNT\"].statCount: expected Int32, found a Boolean");
    EXPECT_EQ(p.dropped[1], "SaveData.playerData: expected a PlayerData record, found a PlayerDatx record");
    // One bad field drops the whole statistic, leaving six of the seven; the entries around it are
    // kept.
    EXPECT_EQ(p.data.GameStats->Size(), 6u);
    EXPECT_FALSE(p.data.GameStats->Contains("STAT_PLAY_COUNT"));
    EXPECT_EQ((*p.data.GameStats->Find("STAT_HIGHSCORE"))->Count(), 480);
    // A dropped record is left null and not filled with defaults, so a caller that merges can tell
    // it was not read.
    EXPECT_EQ(p.data.playerData, nullptr);
    EXPECT_EQ(p.data.upgradesData->RocketCapacityLevel, 7);
    EXPECT_EQ(p.data.playerCharacterData->CurrSelected.value_or(""), "char_1");

    // RequireComplete turns the same partial result into an error as soon as anything was dropped:
    // the first report in full, then a count of the others, here 2 - 1 = 1.
    auto strict = RequireComplete(SaveDataCodec::FromGraph(g));
    ASSERT_FALSE(strict.Ok());
    EXPECT_EQ(strict.ErrorMessage(), p.dropped[0] + " (and 1 more)");
}

TEST(SaveDataCodec, MappingErrorsNameTheClassAndMember)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // Patched changes the first occurrence only, so for "Level" that must be PlayerData's member
    // name. The text also occurs elsewhere, as in the description "Player Level"; a change to the
    // fixture's order could move the match.
    std::vector<Case> cases = {
        {"missing member", Patched("Level", "Lavel"),
         "SaveData.playerData: the PlayerData record has no member 'Level'"},
        {"missing root member", Patched("upgradesData", "upgradesDatx"),
         "SaveData: the SaveData record has no member 'upgradesData'"},
        {"wrong root", fixtures::ReadBytes(fixtures::NrbfDir() + "vs_250.QAV"),
         "the root is a QAVVirtualStorage.VirtualStorageData record, not a SaveData record"},
        {"not a stream", {1, 2, 3}, "not a serialized object stream"},
        {"truncated", Truncated(3000), "truncated: "},
    };
    for (const Case& c : cases)
    {
        auto r = SaveDataCodec::Read(c.bytes);
        ASSERT_FALSE(r.Ok()) << c.what;
        // Looks for a part of the message, because the truncated case fixes only its beginning and
        // leaves the detail after the colon open.
        EXPECT_NE(r.ErrorMessage().find(c.expected), std::string::npos) << c.what << ": " << r.ErrorMessage();
    }
    auto vs = VirtualStorageDataCodec::Read(fixtures::ReadBytes(fixtures::NrbfDir() + "rich_save.QAV"));
    ASSERT_FALSE(vs.Ok());
    EXPECT_EQ(vs.ErrorMessage(), "the root is a SaveData record, not a QAVVirtualStorage.VirtualStorageData record");
}

// The \x06 is the length prefix of the six-character key, so the match is a whole string. The
// literals are split because "c" is a hex digit and would otherwise become part of the escape.
TEST(SaveDataCodec, RepeatedAndBadMapEntriesAreDroppedOneByOne)
{
    // Both status keys become "char_1": the second entry is dropped, the first kept.
    auto partial = SaveDataCodec::ReadPartial(Patched("\x06"
                                                      "char_2",
                                                      "\x06"
                                                      "char_1"));
    ASSERT_TRUE(partial.Ok()) << partial.ErrorMessage();
    const auto& p = partial.Value();
    // Only the first report is fixed. The character map uses the same two keys, so further reports
    // may follow it.
    ASSERT_FALSE(p.dropped.empty());
    EXPECT_EQ(p.dropped[0],
              "SaveData.gameItemsNewStatusMap[\"char_1\"]: the key appears twice; the later entry is dropped");
    EXPECT_EQ(p.data.gameItemsNewStatusMap->Size(), 1u);
    // char_1 was Checked and char_2 was New, so Checked shows that the first entry won.
    EXPECT_EQ(*p.data.gameItemsNewStatusMap->Find("char_1"), NewItemStatus::Checked);
}

TEST(SaveDataCodec, FrameworkFormsGrowAsTheFrameworkDoes)
{
    using records_detail::DictionaryHashSize;
    using records_detail::ListCapacity;
    // Sizes step up only when the current one is full: three entries still fit in 3, a fourth
    // needs 7. Both sizes are part of the written stream, so a wrong one would break the
    // byte-for-byte tests.
    EXPECT_EQ(DictionaryHashSize(0), 0);
    EXPECT_EQ(DictionaryHashSize(1), 3);
    EXPECT_EQ(DictionaryHashSize(3), 3);
    EXPECT_EQ(DictionaryHashSize(4), 7);
    EXPECT_EQ(DictionaryHashSize(7), 7);
    EXPECT_EQ(DictionaryHashSize(300), 431);
    EXPECT_EQ(ListCapacity(0), 0);
    // Capacity doubles from 4, so 5 items need 8 and 1000 need 1024.
    EXPECT_EQ(ListCapacity(5), 8);
    EXPECT_EQ(ListCapacity(1000), 1024);
}

TEST(NeutralJson, StringsAreAsciiWithUtf16Escapes)
{
    EXPECT_EQ(NeutralJson::Str("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(NeutralJson::Str("\xc3\xa9\xf0\x9f\x98\x80\n"), "\"\\u00e9\\ud83d\\ude00\\u000a\"");
    // A byte that is not valid UTF-8 becomes U+FFFD and the next character survives. The literal
    // is split so that "a" is not read as part of the hex escape.
    EXPECT_EQ(NeutralJson::Str("\xff"
                               "a"),
              "\"\\ufffda\"");
}
