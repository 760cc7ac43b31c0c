// The game manager's tuning files: the shipped files read cleanly and equal the built-in values,
// the start-up installs every tuning asset, and each fault gives one message and the built-in
// value for what could not be read.
#include "engine/core/Resources.h"
#include "game/crowd/UpgradesDataFile.h"
#include "game/session/GameTuningFiles.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using engine::Color32;

namespace
{
// Built from the source directory given at compile time, so the shipped files are found whatever
// directory the tests run from.
const std::string kTuning = std::string(SWARMLINE_SOURCE_DIR) + "/assets/tuning";
// Put in front of each inline text below, so the faults reported come from the elements under test
// and not from a missing declaration.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Colours are compared after conversion to Color32, because the files write them as hex digits
// while engine::Color is converted here from its own form; comparing the unconverted values could
// fail on rounding alone.
bool Same(const engine::Color& a, const engine::Color& b) { return Color32::From(a) == Color32::From(b); }

// Warnings count as well as errors, so a shipped file with an unknown name in it would not pass.
template <class T> bool Clean(const TuningRead<T>& r)
{
    return r.messages.errors.empty() && r.messages.warnings.empty();
}
} // namespace

TEST(GameTuning, TheShippedFilesReadCleanlyAndEqualTheBuiltInValues)
{
    auto themes = GameTuningFiles::ReadThemes(kTuning + "/Themes.xml");
    EXPECT_TRUE(Clean(themes));
    const ThemeSetData builtInThemes = GameTuningFiles::BuiltInThemes();
    // Checked against the number itself, which is also the fallback that the fault test below
    // expects for a bad interval.
    EXPECT_EQ(themes.value.changeInterval, 5);
    // ASSERT stops the test here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(themes.value.themes.size(), builtInThemes.themes.size());
    for (size_t i = 0; i < builtInThemes.themes.size(); ++i)
    {
        // Entries are compared by position, so the same themes in another order would fail too.
        EXPECT_EQ(themes.value.themes[i].name, builtInThemes.themes[i].name);
        EXPECT_TRUE(Same(themes.value.themes[i].WaterColor, builtInThemes.themes[i].WaterColor));
        EXPECT_TRUE(Same(themes.value.themes[i].WaterDeepColor, builtInThemes.themes[i].WaterDeepColor));
    }
    auto uiux = GameTuningFiles::ReadUIUX(kTuning + "/UIUXData.xml");
    // An interface colour absent from the file produces an error, as the fault test shows, so this
    // check also covers the presence of the colours not compared below.
    EXPECT_TRUE(Clean(uiux));
    const UIUXData builtIn = GameTuningFiles::BuiltInUIUX();
    EXPECT_TRUE(Same(uiux.value.AdditionColor, builtIn.AdditionColor));
    EXPECT_TRUE(Same(uiux.value.SubtractionColor, builtIn.SubtractionColor));
    EXPECT_TRUE(Same(uiux.value.MultiplicationColor, builtIn.MultiplicationColor));
    EXPECT_TRUE(Same(uiux.value.DivisionColor, builtIn.DivisionColor));
    EXPECT_TRUE(Same(uiux.value.MaxScoreOutlineColor, builtIn.MaxScoreOutlineColor));
    auto words = GameTuningFiles::ReadWords(kTuning + "/PickupWords.xml");
    EXPECT_TRUE(Clean(words));
    // The whole list is compared, order included; the next line pins its first word, which the
    // missing-file check below uses to recognise the built-in list.
    EXPECT_EQ(words.value.words, GameTuningFiles::BuiltInWords().words);
    EXPECT_EQ(words.value.words.front(), "BONUS");
}

TEST(GameTuning, TheStartUpInstallsEveryTuningAsset)
{
    // Constructing the harness is enough for the assets to be there; Boot is not called.
    testing_support::GameHarness game({.boot = false}); // the runtime installs from assets/tuning
    EXPECT_NE(engine::Resources::Load<ThemeSetData>(GameTuningFiles::ThemeSetPath), nullptr);
    EXPECT_NE(engine::Resources::Load<UIUXData>(GameTuningFiles::UIUXPath), nullptr);
    // ASSERT, not EXPECT, because the next line reads through the loaded pointer.
    ASSERT_NE(engine::Resources::Load<PickupWords>(GameTuningFiles::WordsPath), nullptr);
    EXPECT_EQ(engine::Resources::Load<PickupWords>(GameTuningFiles::WordsPath)->words.size(), 5u);
    // The earnings path belongs to the upgrades file, not to GameTuningFiles, yet the same
    // start-up has to install it.
    EXPECT_NE(engine::Resources::Load<EarningsData>(UpgradesDataFile::EarningsPath), nullptr);
}

TEST(GameTuning, EachFaultGivesOneMessageAndTheBuiltInValueForWhatItCouldNotRead)
{
    // Themes: a bad colour leaves that theme out; a bad interval keeps the built-in one.
    auto themes =
        GameTuningFiles::ParseThemes(kHeader + "<ThemeSetData changeInterval=\"-1\">"
                                               "<Theme name=\"A\" WaterColor=\"#112233\" WaterDeepColor=\"#445566\"/>"
                                               "<Theme name=\"B\" WaterColor=\"blue\" WaterDeepColor=\"#445566\"/>"
                                               "</ThemeSetData>",
                                     "Themes.xml");
    // Two faults give exactly two messages, in document order: the attribute of the root element
    // first, then the second theme.
    ASSERT_EQ(themes.messages.errors.size(), 2u);
    EXPECT_NE(
        themes.messages.errors[0].find("Themes.xml: <ThemeSetData>: attribute \"changeInterval\" = \"-1\" is negative"),
        std::string::npos);
    // Entries are counted from 1, so theme B is entry 2. The file name in the message is the one
    // passed as the second argument, as no file is opened here.
    EXPECT_NE(themes.messages.errors[1].find("Themes.xml: <Theme> (entry 2): attribute \"WaterColor\" = \"blue\""),
              std::string::npos);
    EXPECT_EQ(themes.value.changeInterval, 5);
    // One bad theme does not discard the list: A is kept, and the built-in themes are not mixed
    // in.
    ASSERT_EQ(themes.value.themes.size(), 1u);
    EXPECT_EQ(themes.value.themes[0].name, "A");
    // Each value falls back on its own. The missing themes cost one error and bring in the four
    // built-in ones, while the readable interval of 3 is kept.
    auto noThemes = GameTuningFiles::ParseThemes(kHeader + "<ThemeSetData changeInterval=\"3\"/>", "Themes.xml");
    ASSERT_EQ(noThemes.messages.errors.size(), 1u);
    EXPECT_EQ(noThemes.value.themes.size(), 4u); // never an empty theme list
    EXPECT_EQ(noThemes.value.changeInterval, 3);

    // Interface colours: a missing one and a bad one each keep the built-in colour.
    auto uiux = GameTuningFiles::ParseUIUX(kHeader + "<UIUXData><Color name=\"AdditionColor\" value=\"#000000\"/>"
                                                     "<Color name=\"DivisionColor\" value=\"#12\"/>"
                                                     "<Color name=\"GlowColor\" value=\"#000000\"/></UIUXData>",
                                           "UIUXData.xml");
    // Six hex digits carry no alpha, and the colour comes out with an alpha of 1.
    EXPECT_TRUE(Same(uiux.value.AdditionColor, {0, 0, 0, 1}));
    EXPECT_TRUE(Same(uiux.value.DivisionColor, GameTuningFiles::BuiltInUIUX().DivisionColor));
    // The bad entry is reported ahead of the colours that were never given, so it is the first
    // error.
    EXPECT_NE(
        uiux.messages.errors[0].find("UIUXData.xml: <Color> (entry 2): attribute \"value\" = \"#12\" is not a colour"),
        std::string::npos);
    // There are nine interface colours: one read, one bad and seven absent, which makes eight
    // errors. The bad one is counted once and is not reported as missing as well.
    EXPECT_EQ(uiux.messages.errors.size(), 1u + 7u); // the bad one, and seven never given
    // An unknown name is only a warning, since no interface colour loses its value through it.
    ASSERT_EQ(uiux.messages.warnings.size(), 1u);
    EXPECT_NE(uiux.messages.warnings[0].find("attribute \"name\" = \"GlowColor\" names no interface colour"),
              std::string::npos);

    // Words: a bad word is left out; no word at all keeps the built-in list.
    auto words = GameTuningFiles::ParseWords(
        kHeader + "<PickupWords><Word text=\"Star\"/><Word text=\"MOON\"/></PickupWords>", "PickupWords.xml");
    // MOON is accepted and the mixed-case Star is refused. One good word is enough to replace the
    // built-in list, so no built-in word appears beside it.
    EXPECT_EQ(words.value.words, std::vector<std::string>{"MOON"});
    ASSERT_EQ(words.messages.errors.size(), 1u);
    EXPECT_NE(words.messages.errors[0].find("PickupWords.xml: <Word> (entry 1): attribute \"text\" = \"Star\""),
              std::string::npos);
    auto missing = GameTuningFiles::ReadWords("/nonexistent/PickupWords.xml");
    ASSERT_EQ(missing.messages.errors.size(), 1u);
    // A file that can't be read is reported with the full path it was asked for, and the value is
    // still usable: it holds the built-in words.
    EXPECT_NE(missing.messages.errors[0].find("/nonexistent/PickupWords.xml: cannot be read"), std::string::npos);
    EXPECT_EQ(missing.value.words.front(), "BONUS");
    auto wrongRoot = GameTuningFiles::ParseWords(kHeader + "<Words/>", "PickupWords.xml");
    // The wrong root is the single fault reported; the absence of words under it adds no second
    // message.
    ASSERT_EQ(wrongRoot.messages.errors.size(), 1u);
    EXPECT_NE(wrongRoot.messages.errors[0].find("the root element is <Words>, not <PickupWords>"), std::string::npos);
}
