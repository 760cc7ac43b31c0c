// The command line: every flag's value checks and their one-line errors, the checks across flags,
// a full command line landing in the options, and the usage text listing every flag it accepts.
#include "game/app/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Checks ParseCommandLine without starting the game: it takes a list of arguments and returns an
// error text, empty on success, beside the filled options. Faulty lines sit in a table of
// arguments and exact errors that one test walks through. Another test sends a long valid line
// through the parser and reads the options back, and the last one takes the flags out of the usage
// text and feeds them to the parser, so the help and the parser cannot drift apart unnoticed.
struct BadLine
{
    std::vector<std::string> args;
    std::string error;
};

// clang-format off
const BadLine kBadLines[] = {
    {{"--frames"}, "swarmline: --frames needs a value (see --help)"},
    {{"--headless", "--level"}, "swarmline: --level needs a value (see --help)"},
    {{"--frames", "0"}, "swarmline: --frames needs a whole number from 1 to 2147483647, not '0'"},
    {{"--frames", "12x"}, "swarmline: --frames needs a whole number from 1 to 2147483647, not '12x'"},
    {{"--seconds", "0"}, "swarmline: --seconds needs a number above 0, not '0'"},
    {{"--seconds", "inf"}, "swarmline: --seconds needs a number above 0, not 'inf'"},
    {{"--data-dir", ""}, "swarmline: --data-dir needs a folder"},
    {{"--seed", "4294967296"}, "swarmline: --seed needs a whole number from 0 to 4294967295, not '4294967296'"},
    {{"--seed", "-1"}, "swarmline: --seed needs a whole number from 0 to 4294967295, not '-1'"},
    {{"--level", "0"}, "swarmline: --level needs a level number of 1 or more, not '0'"},
    {{"--level-file", ""}, "swarmline: --level-file needs a file name"},
    {{"--report", ""}, "swarmline: --report needs a file name or -"},
    {{"--screenshot", ""}, "swarmline: --screenshot needs a file name"},
    {{"--size", "15x20"}, "swarmline: --size needs WIDTHxHEIGHT in pixels (16 to 16384), not '15x20'"},
    {{"--size", "640"}, "swarmline: --size needs WIDTHxHEIGHT in pixels (16 to 16384), not '640'"},
    {{"--demo-crowd", "5001"}, "swarmline: --demo-crowd needs a number of characters from 1 to 5000, not '5001'"},
    {{"--bogus"}, "swarmline: unknown option '--bogus' (see --help)"},
    {{"headless"}, "swarmline: unknown option 'headless' (see --help)"},
    {{"--frames", "x", "--bogus"}, "swarmline: --frames needs a whole number from 1 to 2147483647, not 'x'"},
    {{"--stroke", "1,2", "--autoplay", "--level", "1"}, "swarmline: --stroke and --autoplay cannot be used together"},
    {{"--report", "-", "--level", "1"}, "swarmline: --report plays headless; add --headless"},
    {{"--headless", "--autoplay"}, "swarmline: --stroke, --autoplay and --report need --level N or --level-file FILE"},
    {{"--headless", "--stroke", "1,2"}, "swarmline: --stroke, --autoplay and --report need --level N or --level-file FILE"},
};
// clang-format on

std::string Joined(const std::vector<std::string>& args)
{
    // Quotes each argument so that an empty one still shows in a failure message: --data-dir with
    // an empty value prints as '--data-dir' ''.
    std::string out;
    for (const std::string& a : args)
    {
        out += " '" + a + "'";
    }
    return out;
}
} // namespace

TEST(CommandLine, EveryBadLineGivesTheOneLineThatNamesItsFault)
{
    for (const BadLine& line : kBadLines)
    {
        // The whole text must match, not a part of it. Where a line has two faults, the first one
        // is reported: --frames x before --bogus gives the --frames error.
        EXPECT_EQ(ParseCommandLine(line.args).error, line.error) << Joined(line.args);
    }
}

TEST(CommandLine, AFullLineLandsInTheOptions)
{
    // Several values sit on their upper limits: 2147483647 frames, seed 4294967295, height 16384
    // and a crowd of 5000. --stroke and --report are there together with --headless and a level
    // because they are refused without them, and --autoplay is left out because it cannot go with
    // --stroke.
    const CommandLineResult r =
        ParseCommandLine({"--headless", "--frames", "2147483647", "--seconds",    "1.5",  "--data-dir",
                          "saves",      "--seed",   "4294967295", "--level",      "3",    "--level-file",
                          "my.xml",     "--stroke", "1,2;3,4",    "--report",     "-",    "--screenshot",
                          "s.png",      "--size",   "100x16384",  "--demo-crowd", "5000", "--ui-gallery",
                          "-h"});
    ASSERT_EQ(r.error, "");
    const CommandLineOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.uiGallery);
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.frames, 2147483647LL);
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.dataDir, "saves");
    // 4294967295 is 2^32 - 1, which needs an unsigned 32-bit value; a signed one could not hold
    // it.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.levelFile, "my.xml");
    EXPECT_EQ(o.stroke, "1,2;3,4");
    EXPECT_EQ(o.report, "-");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.width, 100);
    EXPECT_EQ(o.height, 16384);
    EXPECT_EQ(o.demoCrowd, 5000);

    const CommandLineResult plain = ParseCommandLine({});
    EXPECT_EQ(plain.error, "");
    EXPECT_FALSE(plain.options.headless);
    // An unset frame count tests as false. --frames refuses 0, so a count that was given cannot
    // look like an unset one.
    EXPECT_FALSE(plain.options.frames);
    EXPECT_TRUE(ParseCommandLine({"--headless", "--level-file", "a.xml", "--autoplay"}).options.autoplay);
    EXPECT_EQ(ParseCommandLine({"--help"}).error, "");
}

TEST(CommandLine, TheUsageListsEveryFlagOnceAndEachOneIsAccepted)
{
    std::istringstream usage(CommandLineUsage());
    std::string line;
    std::getline(usage, line);
    EXPECT_EQ(line, "usage: swarmline [options]");
    int flags = 0;
    while (std::getline(usage, line))
    {
        // The explanation starts at index 22, so a usable line has at least 23 characters. The
        // check must stop the test here, because line[22] and line[2] are read next.
        ASSERT_GE(line.size(), 23u) << line;
        EXPECT_EQ(line.substr(0, 2), "  ") << line;
        EXPECT_NE(line[22], ' ') << "the explanations start in one column: " << line;
        if (line[2] != '-')
        {
            EXPECT_EQ(line.find_first_not_of(' '), 22u) << "a continued explanation: " << line;
            continue;
        }
        ++flags;
        // "  --flag VALUE" up to the explanation's column.
        std::string head = line.substr(2, 20);
        // Cuts the padding after the flag and its value. The line is known to have a dash at index
        // 2, so a character other than a space is always found.
        head.erase(head.find_last_not_of(' ') + 1);
        // A line that starts with --size WxH splits into the flag --size and the value WxH. With
        // no space, the whole head is the flag.
        const std::size_t space = head.find(' ');
        const std::string flag = head.substr(0, space);
        std::vector<std::string> args{flag};
        if (space != std::string::npos)
        {
            const std::string value = head.substr(space + 1);
            args.push_back(value == "WxH" ? "64x64" : value == "N" || value == "S" ? "1" : "x");
        }
        const std::string error = ParseCommandLine(args).error;
        // A flag given alone may still fail another check, as --report does without --headless, so
        // only the unknown-option error counts as a failure.
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << line;
        // The first and last match are at the same place only if there is one. The space after the
        // flag keeps --level from matching --level-file.
        EXPECT_EQ(CommandLineUsage().find("  " + flag + " "), CommandLineUsage().rfind("  " + flag + " "))
            << "listed once: " << flag;
    }
    // Continuation lines are not counted, so this number changes when a flag joins or leaves the
    // usage.
    EXPECT_EQ(flags, 17);
}
