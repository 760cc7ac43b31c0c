/*
 * Turns three tuning XML files into plain data that is complete even when a file is damaged.
 * Install reads each file through ReadWith, which hands the text to the matching Parse method;
 * that method goes through ParseWith, which checks the document and root element before running a
 * lambda over the entries. Each result starts as the built-in value and is overwritten only by
 * what was readable, so a failure costs a message and not a missing value. Messages travel with
 * the value in TuningRead and are logged only by Install.
 */
#include "game/session/GameTuningFiles.h"

#include "engine/core/Resources.h"

#include <array>
#include <memory>

using engine::Color;
using engine::XmlElement;

namespace
{
// The parse result is dereferenced without a check, so pass only colour literals known to parse,
// never text from a file.
Color Hex(std::string_view text) { return *ElementReader::ParseColour(text); }

/// The UIUXData fields by their names, with the built-in colour of each.
struct ColourField
{
    const char* name;
    Color UIUXData::*field;
    const char* builtIn;
};
// BuiltInUIUX and ParseUIUX both work from this table, so a new UIUXData colour needs a row here
// to get a built-in value and to be accepted from the file. The array size must grow with it.
constexpr std::array<ColourField, 9> kColours{{
    {"MaxScoreOutlineColor", &UIUXData::MaxScoreOutlineColor, "#7A2EFF"},
    {"ScoreLowColor", &UIUXData::ScoreLowColor, "#FFFFFF"},
    {"ScoreMedColor", &UIUXData::ScoreMedColor, "#FFE14D"},
    {"ScoreHighColor", &UIUXData::ScoreHighColor, "#FF9E1A"},
    {"ScoreExtremeColor", &UIUXData::ScoreExtremeColor, "#FF3D5A"},
    {"AdditionColor", &UIUXData::AdditionColor, "#33D959"},
    {"SubtractionColor", &UIUXData::SubtractionColor, "#FF524D"},
    {"DivisionColor", &UIUXData::DivisionColor, "#FA8C1F"},
    {"MultiplicationColor", &UIUXData::MultiplicationColor, "#2E9EFF"},
}};

/// Parses the file and runs `read` on its root, or keeps the built-in value with one message.
template <class T, class Read>
TuningRead<T> ParseWith(std::string_view text, const std::string& name, T builtIn, const char* rootName, Read read)
{
    // The built-in value goes in first, so both early returns below already carry a complete
    // value, and `read` has only to replace what it managed to parse.
    TuningRead<T> result{std::move(builtIn), {}};
    auto doc = DataFileReader::Parse(text, name);
    if (!doc)
    {
        result.messages.errors.push_back(doc.ErrorMessage() + "; the built-in " + rootName + " is used");
        return result;
    }
    const XmlElement root = doc.Value().Root();
    if (root.Name() != rootName)
    {
        result.messages.errors.push_back(name + ": the root element is <" + root.Name() + ">, not <" + rootName +
                                         ">; the built-in " + rootName + " is used");
        return result;
    }
    read(doc.Value(), root, result);
    return result;
}

// `parse` builds its own fallback, so the `builtIn` passed here is used only when the file's text
// cannot be read. The path doubles as the name shown in the parser's messages.
template <class T>
TuningRead<T> ReadWith(const std::string& path, TuningRead<T> (*parse)(std::string_view, const std::string&), T builtIn,
                       const char* what)
{
    auto text = DataFileReader::ReadText(path);
    if (!text)
    {
        TuningRead<T> result{std::move(builtIn), {}};
        result.messages.errors.push_back(text.ErrorMessage() + "; the built-in " + what + " is used");
        return result;
    }
    return parse(text.Value(), path);
}

template <class T> void Warn(TuningRead<T>& result, std::vector<std::string> warnings)
{
    result.messages.warnings.insert(result.messages.warnings.end(), warnings.begin(), warnings.end());
}
} // namespace

ThemeSetData GameTuningFiles::BuiltInThemes()
{
    return {{{"Lagoon", Hex("#33C7F2"), Hex("#0D5CBF")},
             {"Reef", Hex("#2EE6C8"), Hex("#0A7F8C")},
             {"Sunset", Hex("#FF9E80"), Hex("#6B3DB8")},
             {"Night", Hex("#5C8CFF"), Hex("#1A2673")}},
            5};
}

UIUXData GameTuningFiles::BuiltInUIUX()
{
    UIUXData data;
    for (const ColourField& c : kColours)
    {
        data.*c.field = Hex(c.builtIn);
    }
    return data;
}

PickupWords GameTuningFiles::BuiltInWords() { return {{"BONUS", "ROCKET", "CROWD", "LAUNCH", "GALAXY"}}; }

TuningRead<ThemeSetData> GameTuningFiles::ParseThemes(std::string_view text, const std::string& name)
{
    return ParseWith(
        text, name, BuiltInThemes(), "ThemeSetData",
        [&](const engine::XmlDocument& doc, const XmlElement& root, TuningRead<ThemeSetData>& result)
        {
            // The interval and the theme list are judged separately: a bad interval keeps 5 while
            // the file's themes still apply, and the reverse.
            ElementReader rootReader(name + ": <ThemeSetData>", root);
            Warn(result, rootReader.UnknownAttributes({"changeInterval"}));
            auto interval = rootReader.Int("changeInterval");
            // The error test must come first, because Value() is meant only for a successful read.
            // Zero passes, as it is a valid setting; -2 is reported as negative.
            if (!interval || interval.Value() < 0)
            {
                result.messages.errors.push_back(
                    (interval
                         ? rootReader.Fault("changeInterval", rootReader.String("changeInterval", ""), "is negative")
                               .message
                         : interval.ErrorMessage()) +
                    "; the built-in 5 is used");
            }
            else
            {
                result.value.changeInterval = interval.Value();
            }
            // Themes are gathered aside and replace the built-in list as a whole, never merged
            // with it: a file with one readable theme gives a list of one, not five. If none is
            // readable the built-in four stay, which keeps the list from ever being empty.
            std::vector<ThemeData> themes;
            for (const XmlElement& e : root.ChildElements())
            {
                ElementReader entry(DataFileReader::Where(doc, e), e);
                if (e.Name() != "Theme")
                {
                    result.messages.warnings.push_back(entry.Where() + ": unknown entry ignored");
                    continue;
                }
                Warn(result, entry.UnknownAttributes({"name", "WaterColor", "WaterDeepColor"}));
                auto water = entry.Colour("WaterColor");
                auto deep = entry.Colour("WaterDeepColor");
                if (!water || !deep)
                {
                    // One message per theme: when both colours are unreadable, only the WaterColor
                    // error is reported.
                    result.messages.errors.push_back((!water ? water.ErrorMessage() : deep.ErrorMessage()) +
                                                     "; the theme is left out");
                    continue;
                }
                themes.push_back({entry.String("name", ""), water.Value(), deep.Value()});
            }
            if (themes.empty())
            {
                result.messages.errors.push_back(name + ": no readable <Theme>; the built-in themes are used");
            }
            else
            {
                result.value.themes = std::move(themes);
            }
        });
}

TuningRead<UIUXData> GameTuningFiles::ParseUIUX(std::string_view text, const std::string& name)
{
    return ParseWith(
        text, name, BuiltInUIUX(), "UIUXData",
        [&](const engine::XmlDocument& doc, const XmlElement& root, TuningRead<UIUXData>& result)
        {
            // Runs parallel to kColours: seen[i] records that the file had an entry for row i,
            // readable or not.
            std::array<bool, kColours.size()> seen{};
            for (const XmlElement& e : root.ChildElements())
            {
                ElementReader entry(DataFileReader::Where(doc, e), e);
                if (e.Name() != "Color")
                {
                    result.messages.warnings.push_back(entry.Where() + ": unknown entry ignored");
                    continue;
                }
                Warn(result, entry.UnknownAttributes({"name", "value"}));
                auto field = entry.String("name");
                if (!field)
                {
                    result.messages.errors.push_back(field.ErrorMessage() + "; the entry is ignored");
                    continue;
                }
                size_t i = 0;
                // The match is exact, including case. Ending with i equal to the table size means
                // no row has this name, so that case must be handled before kColours[i] is used.
                while (i < kColours.size() && field.Value() != kColours[i].name)
                {
                    ++i;
                }
                if (i == kColours.size())
                {
                    result.messages.warnings.push_back(
                        entry.Fault("name", field.Value(), "names no interface colour; the entry is ignored").message);
                    continue;
                }
                auto colour = entry.Colour("value");
                if (!colour)
                {
                    result.messages.errors.push_back(colour.ErrorMessage() + "; the built-in " + kColours[i].name +
                                                     " is used");
                    // Marked although the colour was unreadable; otherwise the closing pass would
                    // report the same field a second time as absent.
                    seen[i] = true;
                    continue;
                }
                // Written through the row's member pointer. When a name appears twice with
                // readable colours, the later one wins.
                result.value.*kColours[i].field = colour.Value();
                seen[i] = true;
            }
            // Reports fields the file never mentioned. A file holding only a valid ScoreLowColor
            // yields eight messages here, and those eight fields keep their built-in colours.
            for (size_t i = 0; i < kColours.size(); ++i)
            {
                if (!seen[i])
                {
                    result.messages.errors.push_back(name + ": no <Color name=\"" + kColours[i].name +
                                                     "\">; the built-in colour is used");
                }
            }
        });
}

TuningRead<PickupWords> GameTuningFiles::ParseWords(std::string_view text, const std::string& name)
{
    return ParseWith(
        text, name, BuiltInWords(), "PickupWords",
        [&](const engine::XmlDocument& doc, const XmlElement& root, TuningRead<PickupWords>& result)
        {
            std::vector<std::string> words;
            for (const XmlElement& e : root.ChildElements())
            {
                ElementReader entry(DataFileReader::Where(doc, e), e);
                if (e.Name() != "Word")
                {
                    result.messages.warnings.push_back(entry.Where() + ": unknown entry ignored");
                    continue;
                }
                Warn(result, entry.UnknownAttributes({"text"}));
                auto word = entry.String("text");
                // Starts false for an unreadable or empty word, and the loop can only clear it,
                // never set it. "Rocket" begins true, survives 'R' and turns false at 'o'. The
                // loop runs over an empty string when the read failed, so Value() is not touched
                // then.
                bool letters = word && !word.Value().empty();
                for (char c : word ? word.Value() : std::string())
                {
                    letters = letters && c >= 'A' && c <= 'Z';
                }
                if (!letters)
                {
                    result.messages.errors.push_back(
                        (word ? entry.Fault("text", word.Value(), "is not a word of capital letters A to Z").message
                              : word.ErrorMessage()) +
                        "; the word is left out");
                    continue;
                }
                // File order is kept and repeated words stay in, so a word's position here is its
                // index in the final list.
                words.push_back(word.Value());
            }
            if (words.empty())
            {
                result.messages.errors.push_back(name + ": no readable <Word>; the built-in words are used");
            }
            else
            {
                // Like the themes, the file's words replace the built-in ones entirely.
                result.value.words = std::move(words);
            }
        });
}

TuningRead<ThemeSetData> GameTuningFiles::ReadThemes(const std::string& path)
{
    return ReadWith(path, &ParseThemes, BuiltInThemes(), "ThemeSetData");
}

TuningRead<UIUXData> GameTuningFiles::ReadUIUX(const std::string& path)
{
    return ReadWith(path, &ParseUIUX, BuiltInUIUX(), "UIUXData");
}

TuningRead<PickupWords> GameTuningFiles::ReadWords(const std::string& path)
{
    return ReadWith(path, &ParseWords, BuiltInWords(), "PickupWords");
}

void GameTuningFiles::Install(const std::string& tuningFolder)
{
    // All three files are read before anything is logged or added, and a failure in one does not
    // stop the others.
    auto themes = ReadThemes(tuningFolder + "/" + ThemesFile);
    auto uiux = ReadUIUX(tuningFolder + "/" + UIUXFile);
    auto words = ReadWords(tuningFolder + "/" + WordsFile);
    themes.messages.Log();
    uiux.messages.Log();
    words.messages.Log();
    // Only `value` is moved out, after the messages were logged. An asset is added under each path
    // in every case, holding built-in data where its file failed.
    engine::Resources::Add(ThemeSetPath, std::make_shared<ThemeSetData>(std::move(themes.value)));
    engine::Resources::Add(UIUXPath, std::make_shared<UIUXData>(std::move(uiux.value)));
    engine::Resources::Add(WordsPath, std::make_shared<PickupWords>(std::move(words.value)));
}
