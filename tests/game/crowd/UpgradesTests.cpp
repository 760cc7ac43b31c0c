// The upgrades: prices and values of the worked examples, the maximum and the test override, the
// labels, the purchase (paid, refused, free), and the upgrades tuning file (the shipped file, and
// broken entries each giving one message and the built-in tuning for that upgrade only).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/UpgradesDataFile.h"
#include "game/progress/VirtualStorage.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;
using progress_test::ProgressScene;
using QAVVirtualStorage::VirtualStorage;

namespace
{
// Checks the price and value formulas of the three upgrades, the manager that sells them, and the
// XML reader that supplies their tuning. The formula tests set fields directly on an upgrade
// object and compare with figures worked out by hand. The manager tests follow a purchase through
// cash, saved level, event and callback. The reader tests use good entries whose values differ
// from the built-in ones, so the results show whether an entry was read or replaced.
struct Curve
{
    float baseCost, mult, limit, alt, dec, low;
};

// Overwrites all six price fields together, so one upgrade object can serve several cases without
// a factor left over from the last one. The value fields, MaxLevel and testLevel stay as they are.
void SetCurve(UpgradesData& d, const Curve& c)
{
    d.BaseCost = c.baseCost;
    d.CostIncrementMult = c.mult;
    d.CostLimitForAltFactor = c.limit;
    d.AltCostFactor = c.alt;
    d.AltDecrementFactor = c.dec;
    d.AltLowLimit = c.low;
}

struct UpgradeScene : ProgressScene
{
    IncrementalManager* manager = nullptr;
    std::vector<UpgradeType> bought;
    // Declared after bought because members are built in this order: the list exists before the
    // handler that appends to it. The handler keeps a pointer to this scene.
    Connection onBuy{IncrementalManager::onUpgradeType, [this](UpgradeType t) { bought.push_back(t); }};
    UpgradeScene()
    {
        manager = GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>();
        manager->Init({});
    }
    GameUpgradesData& Levels() { return *data->GetGameUpgradesData(); }
};

const char* kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// Builds a complete entry that reads without errors; extra adds one more attribute before the
// closing bracket. BaseValue 3 and BaseCost 10 differ from the built-in figures (2 and 80 for the
// earnings), so an assertion can tell a parsed entry from a fallback.
std::string Entry(const std::string& name, const std::string& extra = "")
{
    return "<" + name +
           " BaseValue=\"3\" IncrementalValue=\"2\" MaxLevel=\"9\" BaseCost=\"10\" CostIncrementMult=\"2\""
           " CostLimitForAltFactor=\"0\" AltCostFactor=\"1\" AltDecrementFactor=\"0\" AltLowLimit=\"1\""
           " UpgradeColor=\"#FF000080\" " +
           extra + "/>";
}
} // namespace

TEST(UpgradesData, PricesFollowTheMultiplierAndThenTheShrinkingAlternativeFactor)
{
    struct Case
    {
        Curve curve;
        std::vector<int> prices; // at levels 1, 2, 3, ...
    };
    // With a limit of 0 the first curve keeps its 1.5 throughout. In the second, 100 doubles to
    // 200 and 400; 400 is above the limit of 300, so the alternative factor takes over: x 1.5 =
    // 600, x 1.3 = 780, x 1.1 = 858. The next factor would be 0.9, but the low limit holds it at
    // 1.1, and 943.8 is cut to 943.
    const std::vector<Case> cases = {
        {{100, 1.5f, 0, 1, 0, 1}, {100, 150, 225}},
        {{100, 2, 300, 1.5f, 0.2f, 1.1f}, {100, 200, 400, 600, 780, 858, 943}},
        {{99.9f, 1.5f, 0, 1, 0, 1}, {99}}, // level 1: the base cost truncated
    };
    ProgressScene scene;
    EarningsData data;
    for (const Case& c : cases)
    {
        SetCurve(data, c.curve);
        for (size_t i = 0; i < c.prices.size(); ++i)
        {
            data.testLevel = int(i) + 1;
            EXPECT_EQ(data.GetNextUpgradeCost(), c.prices[i]) << "base " << c.curve.baseCost << " level " << i + 1;
        }
    }
    // A price beyond the int32 range is held at its largest value, never negative.
    SetCurve(data, {100, 10, 0, 1, 0, 1});
    // 100 multiplied by 10 another 99999 times is too large for a float as well as an int, so the
    // cap has to act before the conversion, which is undefined for a value out of range.
    data.testLevel = 100000;
    EXPECT_EQ(data.GetNextUpgradeCost(), std::numeric_limits<int>::max());
}

TEST(UpgradesData, ValuesLevelsAndTheMaximum)
{
    ProgressScene scene;
    CharactersStartData characters;
    RocketCapacityData rocket;
    EarningsData earnings;
    for (UpgradesData* d : std::initializer_list<UpgradesData*>{&characters, &rocket, &earnings})
    {
        d->BaseValue = 10.9f;
        d->IncrementalValue = 2.5f;
    }
    // Level 1 of each: the base value truncated. The rocket drops fractions before multiplying.
    EXPECT_EQ(characters.GetCharactersStartForLevel(1), 10);
    EXPECT_EQ(rocket.GetRocketCapacityForLevel(1), 10);
    EXPECT_EQ(earnings.GetEraningsForLevel(1), 10);
    // The rocket cuts 10.9 and 2.5 first, giving 10 + 2 x 2 = 14. The other two keep their
    // fractions until the end: 10.9 + 2 x 2.5 = 15.9, cut to 15.
    EXPECT_EQ(rocket.GetRocketCapacityForLevel(3), 14);
    EXPECT_EQ(characters.GetCharactersStartForLevel(3), 15);
    EXPECT_EQ(earnings.GetEraningsForLevel(3), 15);

    // MaxLevel 0: never maxed, whatever the level.
    scene.data->GetGameUpgradesData()->CharactersStartLevel = 500;
    EXPECT_FALSE(characters.IsMaxxed());
    EXPECT_EQ(characters.GetUpgradeTextFor(),
              "Start Count: " + std::to_string(characters.GetCharactersStartForLevel(500)));

    // A saved level above the maximum (the tuning changed) is maxed and valued at the maximum.
    characters.MaxLevel = 4;
    EXPECT_TRUE(characters.IsMaxxed());
    // The value lookup itself clamps the level, so a caller that passes 500 gets the value of
    // level 4.
    EXPECT_EQ(characters.GetCharactersStartForLevel(500), characters.GetCharactersStartForLevel(4));
    EXPECT_EQ(characters.GetCharactersStartForLevel(4), 18); // 10.9 + 3 x 2.5 = 18.4

    // testLevel replaces the saved level.
    scene.data->GetGameUpgradesData()->RocketCapacityLevel = 7;
    rocket.testLevel = 3;
    EXPECT_EQ(rocket.Level(), 3);
    // 14 belongs to level 3; the saved level 7 would have given 10 + 6 x 2 = 22.
    EXPECT_EQ(rocket.GetRocketCapacityForLevel(rocket.Level()), 14);
}

// Level 2 gives 5 + 1 = 6 and level 3 gives 7. Reaching MaxLevel, not passing it, is what switches
// to the Max wording. Only the rocket's label names the level, and only until it is maxed.
TEST(UpgradesData, Labels)
{
    ProgressScene scene;
    GameUpgradesData& levels = *scene.data->GetGameUpgradesData();
    CharactersStartData characters;
    RocketCapacityData rocket;
    EarningsData earnings;
    for (UpgradesData* d : std::initializer_list<UpgradesData*>{&characters, &rocket, &earnings})
    {
        d->BaseValue = 5;
        d->IncrementalValue = 1;
        d->MaxLevel = 3;
    }
    levels.CharactersStartLevel = levels.RocketCapacityLevel = levels.EarningsLevel = 2;
    EXPECT_EQ(characters.GetUpgradeTextFor(), "Start Count: 6");
    EXPECT_EQ(rocket.GetUpgradeTextFor(), "Rocket Lv.2 (6)");
    EXPECT_EQ(earnings.GetUpgradeTextFor(), "Earnings (6)");
    levels.CharactersStartLevel = levels.RocketCapacityLevel = levels.EarningsLevel = 3;
    EXPECT_EQ(characters.GetUpgradeTextFor(), "Count Max: 7");
    EXPECT_EQ(rocket.GetUpgradeTextFor(), "Rocket Max (7)");
    EXPECT_EQ(earnings.GetUpgradeTextFor(), "Earnings Max (7)");
}

TEST(IncrementalManager, APurchasePaysTheCurrentPriceRaisesTheLevelAndAnnouncesIt)
{
    UpgradeScene scene;
    IncrementalManager& m = *scene.manager;
    // The built-in tuning: 6 characters for 40, a rocket for 25 for 60, 2 cash for 80.
    EXPECT_EQ(m.GetCurrentCharactersStart(), 6);
    EXPECT_EQ(m.GetRocketCapacity(), 25);
    EXPECT_EQ(m.GetCurrentEarnings(), 2);
    EXPECT_EQ(m.GetNextUpgradeCostFor(UpgradeType::CharactersStart), 40);

    VirtualStorage::SetItemBalance("Cash", 100, false);
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };
    EXPECT_TRUE(m.IsNextUpgradeAvailableFor(UpgradeType::CharactersStart));
    m.UpgradeFor(UpgradeType::CharactersStart, false, record);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 60);
    EXPECT_EQ(scene.Levels().CharactersStartLevel, 2);
    EXPECT_EQ(m.GetCurrentCharactersStart(), 7);
    EXPECT_EQ(m.GetCurrUpgradeLevelFor(UpgradeType::CharactersStart), 2);

    // 60 cash does not cover the earnings' 80: nothing is paid or raised, but the purchase still
    // announces itself and answers false.
    EXPECT_FALSE(m.IsNextUpgradeAvailableFor(UpgradeType::Earnings));
    m.UpgradeFor(UpgradeType::Earnings, false, record);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 60);
    EXPECT_EQ(scene.Levels().EarningsLevel, 1);

    // A free upgrade pays nothing and ignores the price.
    m.UpgradeFor(UpgradeType::Earnings, true, record);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 60);
    EXPECT_EQ(scene.Levels().EarningsLevel, 2);
    // The price of 60 equals the cash left, and that is enough: the balance ends at 0.
    m.UpgradeFor(UpgradeType::RocketCapacity, false, {}); // no callback: fine

    // Three answers for four purchases, because the rocket was bought without a callback. The
    // event list below has all four, the refused one included.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(scene.bought, (std::vector<UpgradeType>{UpgradeType::CharactersStart, UpgradeType::Earnings,
                                                      UpgradeType::Earnings, UpgradeType::RocketCapacity}));
    EXPECT_EQ(scene.Levels().RocketCapacityLevel, 2);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 0);
}

TEST(IncrementalManager, AMaxedUpgradeIsNotForSaleAndAnUnknownTypeIsNamed)
{
    UpgradeScene scene;
    IncrementalManager& m = *scene.manager;
    // Level 2 of 2 with 100000 cash: the maximum, not the price, is what refuses the sale.
    m.GetCharactersStartAsset()->MaxLevel = 2;
    scene.Levels().CharactersStartLevel = 2;
    VirtualStorage::SetItemBalance("Cash", 100000, false);
    EXPECT_TRUE(m.IsMaxxed(UpgradeType::CharactersStart));
    EXPECT_FALSE(m.IsNextUpgradeAvailableFor(UpgradeType::CharactersStart));
    // Starts as true so that the test also fails when the callback is not run at all.
    bool answer = true;
    m.UpgradeFor(UpgradeType::CharactersStart, false, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(scene.Levels().CharactersStartLevel, 2);
    EXPECT_EQ(VirtualStorage::GetItemBalance("Cash"), 100000);

    LogCapture log;
    // A type outside the enum gives null and an error holding its number. The price and label
    // lookups below then answer 0 and an empty text instead of using the null.
    EXPECT_EQ(m.GetUpgradeDataByType(static_cast<UpgradeType>(7)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "_Type = 7"));
    EXPECT_EQ(m.GetNextUpgradeCostFor(static_cast<UpgradeType>(7)), 0);
    EXPECT_EQ(m.GetUpgradeTextFor(static_cast<UpgradeType>(-1)), "");
}

TEST(IncrementalManager, TakesTheInstalledTuningAndAMissingFileGivesOneMessageAndTheBuiltInTuning)
{
    {
        testing_support::TempDir emptyAssets;
        ::setenv("SWARMLINE_ASSETS", emptyAssets.Path().c_str(), 1);
        // Has to start before the scene, since the tuning message is logged while the scene is
        // being built.
        LogCapture log;
        UpgradeScene scene; // the runtime installs the tuning from the (empty) assets folder
        ::unsetenv("SWARMLINE_ASSETS");
        EXPECT_EQ(log.Count(LogLevel::Error, "tuning/Upgrades.xml: cannot be read"), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the built-in upgrade tuning is used"));
        EXPECT_EQ(scene.manager->GetRocketCapacity(), 25);
    }
    ProgressScene scene;
    UpgradeAssets custom = UpgradesDataFile::BuiltIn();
    custom.rocketCapacity->BaseValue = 12;
    // Put in place before the manager is created, so that it finds 12 at this path instead of the
    // built-in 25.
    Resources::Add(UpgradesDataFile::RocketCapacityPath, custom.rocketCapacity);
    auto* m = GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>();
    m->Init({});
    EXPECT_EQ(m->GetRocketCapacity(), 12);
}

TEST(UpgradesDataFile, TheShippedFileReadsCleanlyAndMatchesTheBuiltInTuning)
{
    ProgressScene scene;
    UpgradesTuning read = UpgradesDataFile::Read(std::string(SWARMLINE_SOURCE_DIR) + "/assets/tuning/Upgrades.xml");
    // Calling front() on an empty list would be undefined, but the streamed message is evaluated
    // only when the check fails, and then the list has an entry.
    EXPECT_TRUE(read.messages.errors.empty()) << read.messages.errors.front();
    EXPECT_TRUE(read.messages.warnings.empty());
    const UpgradeAssets builtIn = UpgradesDataFile::BuiltIn();
    // Floats are compared exactly, so a tuning change has to be made in the file and in the
    // built-in values together. Colours go through Color32 first, because hex text holds eight
    // bits per channel and need not match a built-in float to the last bit.
    const auto same = [](const UpgradesData& a, const UpgradesData& b)
    {
        return a.BaseValue == b.BaseValue && a.IncrementalValue == b.IncrementalValue && a.MaxLevel == b.MaxLevel &&
               a.BaseCost == b.BaseCost && a.CostIncrementMult == b.CostIncrementMult &&
               a.CostLimitForAltFactor == b.CostLimitForAltFactor && a.AltCostFactor == b.AltCostFactor &&
               a.AltDecrementFactor == b.AltDecrementFactor && a.AltLowLimit == b.AltLowLimit &&
               Color32::From(a.UpgradeColor) == Color32::From(b.UpgradeColor) && a.testLevel == b.testLevel;
    };
    EXPECT_TRUE(same(*read.assets.charactersStart, *builtIn.charactersStart));
    EXPECT_TRUE(same(*read.assets.rocketCapacity, *builtIn.rocketCapacity));
    EXPECT_TRUE(same(*read.assets.earnings, *builtIn.earnings));
}

TEST(UpgradesDataFile, EachFaultGivesOneMessageAndTheBuiltInTuningForThatUpgradeOnly)
{
    struct Case
    {
        std::string earningsEntry; // the other two entries are good
        std::string message;       // expected in the one error
    };
    // Reading an entry stops at its first fault: the one with BaseValue "two" lacks other
    // attributes as well, yet only the bad number is reported. The testLevel case is complete
    // apart from that value and still loses its BaseValue of 3. The colour case swaps the nine
    // characters of #FF000080 for "red"; find runs on a second, equal string, so the position
    // fits.
    const std::vector<Case> cases = {
        {"<EarningsData BaseValue=\"2\"/>", "<EarningsData> (entry 3): missing attribute \"IncrementalValue\""},
        {"<EarningsData BaseValue=\"two\"/>", "attribute \"BaseValue\" = \"two\" is not a number"},
        {"<EarningsData BaseValue=\"2\" IncrementalValue=\"nan\"/>",
         "attribute \"IncrementalValue\" = \"nan\" is not a number"},
        {"<EarningsData BaseValue=\"-2\"/>", "attribute \"BaseValue\" = \"-2\" is negative"},
        {Entry("EarningsData", "testLevel=\"1.5\""), "attribute \"testLevel\" = \"1.5\" is not a whole number"},
        {Entry("EarningsData").replace(Entry("EarningsData").find("#FF000080"), 9, "red"),
         "attribute \"UpgradeColor\" = \"red\" is not a colour"},
        {"", "no <EarningsData> entry"},
    };
    ProgressScene scene;
    for (const Case& c : cases)
    {
        // The earnings come last so that a bad entry is number 3, as the first case's message
        // expects.
        const std::string text = std::string(kHeader) + "<Upgrades>" + Entry("CharactersStartData") +
                                 Entry("RocketCapacityData") + c.earningsEntry + "</Upgrades>";
        UpgradesTuning read = UpgradesDataFile::Parse(text, "Upgrades.xml");
        ASSERT_EQ(read.messages.errors.size(), 1u) << c.message;
        EXPECT_NE(read.messages.errors[0].find("Upgrades.xml: "), std::string::npos) << read.messages.errors[0];
        EXPECT_NE(read.messages.errors[0].find(c.message), std::string::npos) << read.messages.errors[0];
        EXPECT_EQ(read.assets.earnings->BaseValue, 2.0f) << c.message; // built-in
        // 80 is the built-in cost, while Entry writes 10, so no part of a faulty entry is kept.
        EXPECT_EQ(read.assets.earnings->BaseCost, 80.0f) << c.message;
        EXPECT_EQ(read.assets.charactersStart->BaseValue, 3.0f) << c.message; // read
        EXPECT_EQ(read.assets.rocketCapacity->UpgradeColor.a, 128 / 255.0f) << c.message;
    }
}

TEST(UpgradesDataFile, UnknownNamesWarnAndAnUnreadableFileFallsBackWhole)
{
    ProgressScene scene;
    // Entries are numbered in file order and the ignored duplicate counts too: characters 1,
    // rocket 2, earnings 3 and 4, Shield 5.
    const std::string text = std::string(kHeader) + "<Upgrades>" + Entry("CharactersStartData", "Colour=\"red\"") +
                             Entry("RocketCapacityData") + Entry("EarningsData") + Entry("EarningsData") +
                             "<Shield/></Upgrades>";
    UpgradesTuning read = UpgradesDataFile::Parse(text, "Upgrades.xml");
    EXPECT_TRUE(read.messages.errors.empty());
    ASSERT_EQ(read.messages.warnings.size(), 3u);
    EXPECT_NE(read.messages.warnings[0].find("unknown attribute \"Colour\" ignored"), std::string::npos);
    EXPECT_NE(read.messages.warnings[1].find("a second EarningsData entry ignored"), std::string::npos);
    EXPECT_NE(read.messages.warnings[2].find("<Shield> (entry 5): unknown entry ignored"), std::string::npos);
    EXPECT_EQ(read.assets.charactersStart->BaseValue, 3.0f);

    // Text that is not XML and a root without entries both end in the built-in tuning. The number
    // of errors is left open; the first one has to name the file.
    for (const std::string& bad : {std::string("not xml at all <"), std::string("<Upgrades/>")})
    {
        UpgradesTuning fallback = UpgradesDataFile::Parse(bad, "Upgrades.xml");
        ASSERT_FALSE(fallback.messages.errors.empty()) << bad;
        EXPECT_NE(fallback.messages.errors[0].find("Upgrades.xml"), std::string::npos);
        EXPECT_EQ(fallback.assets.rocketCapacity->BaseValue, 25.0f);
    }
    UpgradesTuning missing = UpgradesDataFile::Read("/nonexistent/Upgrades.xml");
    ASSERT_EQ(missing.messages.errors.size(), 1u);
    EXPECT_NE(missing.messages.errors[0].find("/nonexistent/Upgrades.xml: cannot be read"), std::string::npos);
    EXPECT_EQ(missing.assets.charactersStart->BaseValue, 6.0f);
}
