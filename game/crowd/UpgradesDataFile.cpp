/*
 * Builds the three upgrade assets from built-in numbers, then overwrites them entry by entry with
 * what the XML supplies. Install calls Read, which hands the file's text to Parse; Parse starts
 * from BuiltIn and lets ReadEntry change one asset at a time. Faults are collected as messages
 * beside the assets instead of stopping the load. The UpgradeType value ties the steps together,
 * as it indexes the entry names, the built-in rows and the seen flags.
 */
#include "game/crowd/UpgradesDataFile.h"

#include "engine/core/Resources.h"

#include <array>
#include <iterator>

using engine::Error;
using engine::Status;

namespace
{
/// The class name each entry is named after, by UpgradeType value.
constexpr std::array<std::string_view, 3> kEntryNames{"CharactersStartData", "RocketCapacityData", "EarningsData"};

// Dereferences the pointer, so the assets must exist first, as they do after BuiltIn. Earnings is
// returned after the switch so that each path has a return.
UpgradesData& AssetOf(UpgradeAssets& assets, UpgradeType type)
{
    switch (type)
    {
    case UpgradeType::CharactersStart: return *assets.charactersStart;
    case UpgradeType::RocketCapacity: return *assets.rocketCapacity;
    case UpgradeType::Earnings: break;
    }
    return *assets.earnings;
}
} // namespace

void UpgradesDataFile::ApplyBuiltIn(UpgradeType type, UpgradesData& d)
{
    // The same values as the shipped Upgrades.xml, which explains them.
    struct Tuning
    {
        float base, inc;
        int max;
        float cost, mult, limit, alt, dec, low;
        engine::Color colour;
    };
    // Rows stand in UpgradeType order, like kEntryNames, so a new upgrade needs a row in both. In
    // the first row the base value is 6, the increment 1 and the maximum level 45; the first price
    // is 40 and the second 40 * 1.35 = 54. The 0 in the other two rows means no maximum.
    static constexpr std::array<Tuning, 3> kBuiltIn{{
        {6, 1, 45, 40, 1.35f, 2000, 1.25f, 0.02f, 1.1f, {0.16f, 0.52f, 1.0f, 1.0f}},
        {25, 5, 0, 60, 1.4f, 3000, 1.25f, 0.02f, 1.12f, {0.95f, 0.22f, 0.30f, 1.0f}},
        {2, 1, 0, 80, 1.5f, 3000, 1.3f, 0.03f, 1.15f, {1.0f, 0.80f, 0.10f, 1.0f}},
    }};
    const Tuning& t = kBuiltIn[static_cast<size_t>(type)];
    d.BaseValue = t.base;
    d.IncrementalValue = t.inc;
    d.MaxLevel = t.max;
    d.BaseCost = t.cost;
    d.CostIncrementMult = t.mult;
    d.UpgradeColor = t.colour;
    d.CostLimitForAltFactor = t.limit;
    d.AltCostFactor = t.alt;
    d.AltDecrementFactor = t.dec;
    d.AltLowLimit = t.low;
    d.testLevel = 0;
}

UpgradeAssets UpgradesDataFile::BuiltIn()
{
    UpgradeAssets assets{std::make_shared<CharactersStartData>(), std::make_shared<RocketCapacityData>(),
                         std::make_shared<EarningsData>()};
    for (UpgradeType type : {UpgradeType::CharactersStart, UpgradeType::RocketCapacity, UpgradeType::Earnings})
    {
        ApplyBuiltIn(type, AssetOf(assets, type));
    }
    return assets;
}

Status UpgradesDataFile::ReadEntry(const ElementReader& entry, UpgradesData& data)
{
    // Pairs an attribute name with the member it fills, so one loop can read and check the floats
    // and another can store them. A float added here must also join the attribute names listed in
    // Parse, or it would be reported as unknown.
    struct FloatField
    {
        const char* name;
        float UpgradesData::*field;
    };
    static constexpr FloatField kFloats[] = {
        {"BaseValue", &UpgradesData::BaseValue},
        {"IncrementalValue", &UpgradesData::IncrementalValue},
        {"BaseCost", &UpgradesData::BaseCost},
        {"CostIncrementMult", &UpgradesData::CostIncrementMult},
        {"CostLimitForAltFactor", &UpgradesData::CostLimitForAltFactor},
        {"AltCostFactor", &UpgradesData::AltCostFactor},
        {"AltDecrementFactor", &UpgradesData::AltDecrementFactor},
        {"AltLowLimit", &UpgradesData::AltLowLimit},
    };
    // Values wait here until every attribute has been read; writing straight into data would leave
    // a half-changed asset when a later attribute fails.
    std::array<float, std::size(kFloats)> floats{};
    for (size_t i = 0; i < std::size(kFloats); ++i)
    {
        engine::Result<float> v = entry.Float(kFloats[i].name);
        if (!v)
        {
            return Error{v.ErrorMessage()};
        }
        if (v.Value() < 0.0f)
        {
            return entry.Fault(kFloats[i].name, entry.String(kFloats[i].name, ""),
                               "is negative (values, prices and factors are 0 or more)");
        }
        floats[i] = v.Value();
    }
    // A MaxLevel of 0 or less passes without a fault, because IsMaxxed takes it as no maximum.
    engine::Result<int32_t> maxLevel = entry.Int("MaxLevel");
    if (!maxLevel)
    {
        return Error{maxLevel.ErrorMessage()};
    }
    engine::Result<engine::Color> colour = entry.Colour("UpgradeColor");
    if (!colour)
    {
        return Error{colour.ErrorMessage()};
    }
    // The default of 0 leaves the saved level in force.
    engine::Result<int32_t> testLevel = entry.Int("testLevel", 0);
    if (!testLevel)
    {
        return Error{testLevel.ErrorMessage()};
    }
    for (size_t i = 0; i < std::size(kFloats); ++i)
    {
        data.*kFloats[i].field = floats[i];
    }
    data.MaxLevel = maxLevel.Value();
    data.UpgradeColor = colour.Value();
    data.testLevel = testLevel.Value();
    return {};
}

UpgradesTuning UpgradesDataFile::Parse(std::string_view text, const std::string& name)
{
    UpgradesTuning result{BuiltIn(), {}};
    auto doc = DataFileReader::Parse(text, name);
    if (!doc)
    {
        result.messages.errors.push_back(doc.ErrorMessage() + "; the built-in upgrade tuning is used");
        return result;
    }
    std::array<bool, 3> seen{};
    for (const engine::XmlElement& e : doc.Value().Root().ChildElements())
    {
        const std::string where = DataFileReader::Where(doc.Value(), e);
        size_t index = 0;
        while (index < kEntryNames.size() && kEntryNames[index] != e.Name())
        {
            ++index;
        }
        if (index == kEntryNames.size())
        {
            result.messages.warnings.push_back(where + ": unknown entry ignored (expected CharactersStartData, "
                                                       "RocketCapacityData or EarningsData)");
            continue;
        }
        if (seen[index])
        {
            result.messages.warnings.push_back(where + ": a second " + e.Name() +
                                               " entry ignored (the first one is used)");
            continue;
        }
        // Marked before the attributes are read, so an entry with a fault gives its own error but
        // not the missing-entry error below. A later duplicate is skipped even when this first one
        // fails.
        seen[index] = true;
        ElementReader entry(where, e);
        const auto unknown = entry.UnknownAttributes(
            {"BaseValue", "IncrementalValue", "MaxLevel", "BaseCost", "CostIncrementMult", "UpgradeColor",
             "CostLimitForAltFactor", "AltCostFactor", "AltDecrementFactor", "AltLowLimit", "testLevel"});
        result.messages.warnings.insert(result.messages.warnings.end(), unknown.begin(), unknown.end());
        UpgradesData& asset = AssetOf(result.assets, static_cast<UpgradeType>(index));
        // On a fault the asset still holds what BuiltIn gave it, so a bad entry loses only its own
        // tuning and the loop goes on.
        if (Status read = ReadEntry(entry, asset); !read)
        {
            result.messages.errors.push_back(read.ErrorMessage() + "; the built-in " + e.Name() + " tuning is used");
        }
    }
    for (size_t i = 0; i < seen.size(); ++i)
    {
        if (!seen[i])
        {
            result.messages.errors.push_back(name + ": no <" + std::string(kEntryNames[i]) + "> entry; the built-in " +
                                             std::string(kEntryNames[i]) + " tuning is used");
        }
    }
    return result;
}

UpgradesTuning UpgradesDataFile::Read(const std::string& path)
{
    auto text = DataFileReader::ReadText(path);
    if (!text)
    {
        UpgradesTuning result{BuiltIn(), {}};
        result.messages.errors.push_back(text.ErrorMessage() + "; the built-in upgrade tuning is used");
        return result;
    }
    return Parse(text.Value(), path);
}

void UpgradesDataFile::Install(const std::string& tuningFolder)
{
    UpgradesTuning tuning = Read(tuningFolder + "/" + FileName);
    tuning.messages.Log();
    // All three are added whatever the messages say, since each asset was filled before any
    // reading began.
    engine::Resources::Add(CharactersStartPath, tuning.assets.charactersStart);
    engine::Resources::Add(RocketCapacityPath, tuning.assets.rocketCapacity);
    engine::Resources::Add(EarningsPath, tuning.assets.earnings);
}
