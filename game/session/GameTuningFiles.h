// Reads the game manager's tuning files ("Themes.xml", "UIUXData.xml", "PickupWords.xml" in the
// tuning folder) and installs them at start-up (the upgrades' tuning is UpgradesDataFile's).
// A file, entry or attribute that cannot be read gives one message naming the file, the element
// and the attribute, and the built-in value for what it could not read. Only Install logs.
#pragma once

#include "game/framework/DataFileReader.h"
#include "game/session/GameTuning.h"

#include <string>
#include <string_view>

/// A value read from a tuning file, complete, and what the reading had to say.
template <class T> struct TuningRead
{
    T value;
    DataFileMessages messages;
};

class GameTuningFiles
{
public:
    static constexpr const char* ThemesFile = "Themes.xml";
    static constexpr const char* UIUXFile = "UIUXData.xml";
    static constexpr const char* WordsFile = "PickupWords.xml";
    /// Resource paths the assets are added under.
    static constexpr const char* ThemeSetPath = "Tuning/ThemeSetData";
    static constexpr const char* UIUXPath = "Tuning/UIUXData";
    static constexpr const char* WordsPath = "Tuning/PickupWords";

    /// Reads the game manager's tuning files of `tuningFolder`, logs the messages and adds the assets
    /// (themes, interface colours, words) under their resource paths.
    static void Install(const std::string& tuningFolder);

    /// <ThemeSetData changeInterval="N"> with <Theme name WaterColor WaterDeepColor> entries.
    static TuningRead<ThemeSetData> ParseThemes(std::string_view text, const std::string& name);
    /// <UIUXData> with <Color name value> entries, one per UIUXData field.
    static TuningRead<UIUXData> ParseUIUX(std::string_view text, const std::string& name);
    /// <PickupWords> with <Word text> entries.
    static TuningRead<PickupWords> ParseWords(std::string_view text, const std::string& name);
    /// The same, from a file (a file that cannot be read gives the built-in value whole).
    static TuningRead<ThemeSetData> ReadThemes(const std::string& path);
    static TuningRead<UIUXData> ReadUIUX(const std::string& path);
    static TuningRead<PickupWords> ReadWords(const std::string& path);

    /// The built-in values (the shipped files' values).
    static ThemeSetData BuiltInThemes();
    static UIUXData BuiltInUIUX();
    static PickupWords BuiltInWords();
};
