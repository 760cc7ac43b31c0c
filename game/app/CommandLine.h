// The `swarmline` command line: flags, their values and the one-line errors for bad ones. Every
// flag is one row of the flag table in CommandLine.cpp (name, value, explanation, how its value is
// checked and stored); the parser and the usage text are both made from that table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLineOptions
{
    bool help = false;
    bool headless = false;             ///< no window, no sound device, fixed frame time
    std::optional<long long> frames;   ///< stop after this many frames
    std::optional<double> seconds;     ///< stop after this many seconds of game time
    std::string dataDir;               ///< persistent-data folder; empty = the default one
    std::optional<std::uint32_t> seed; ///< seed of the random generator
    std::optional<int> level;          ///< level number to start at
    std::string levelFile;             ///< play this level file directly
    std::optional<std::string> stroke; ///< headless: the stroke to draw ("x,z;x,z;...")
    bool autoplay = false;             ///< headless: draw the level's route
    std::string report;                ///< headless: where the play report goes ("-" = stdout)
    std::string screenshot;            ///< write a PNG of the last frame here
    std::optional<int> width, height;  ///< window or screenshot size in pixels
    std::optional<int> demoCrowd;      ///< run the renderer demo with this many characters
    bool uiGallery = false;            ///< show the interface gallery once the main level loads
    std::string screen;                ///< open this pooled screen once the main level is in place ("list": print them)
    std::optional<int> generatedRun;   ///< show the generated run of this level
};

struct CommandLineResult
{
    CommandLineOptions options;
    std::string error; ///< empty when the command line is good
};

/// Parses argv[1..]. A malformed or unknown flag gives one line in `error`.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

/// The text printed by --help.
std::string CommandLineUsage();
