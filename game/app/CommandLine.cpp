/*
 * Turns the argument list into a CommandLineOptions or a single error line. ParseCommandLine looks
 * each name up in the table from Flags(), takes the next argument when the row has a valueName,
 * and lets the row's Apply check and store it; parsing stops at the first problem.
 * CheckCombination judges the options as a whole only after the last argument, so the order of the
 * flags does not matter to it. CommandLineUsage walks the same table, so a new row is parsed and
 * documented at once.
 */
#include "game/app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace
{
bool ParseInteger(const std::string& text, long long minValue, long long maxValue, long long& out)
{
    // An empty text would pass the end check below and read as 0, because strtoll consumes nothing
    // and end already points at the terminator.
    if (text.empty())
    {
        return false;
    }
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // has to be wiped first.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so end must have reached the terminator:
    // "12x" fails on the x, and "abc" fails because end stays at the start.
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue)
    {
        return false;
    }
    out = v;
    return true;
}

// Works as ParseInteger does, without a range. strtod also accepts "inf" and "nan", which isfinite
// turns away, so a caller's range test never meets a NaN.
bool ParseNumber(const std::string& text, double& out)
{
    if (text.empty())
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v))
    {
        return false;
    }
    out = v;
    return true;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. w and h are written only when both sides are good.
bool ParseSize(const std::string& text, int& w, int& h)
{
    auto x = text.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !ParseInteger(text.substr(0, x), 16, 16384, a) ||
        !ParseInteger(text.substr(x + 1), 16, 16384, b))
    {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

/// Takes a flag's value (empty for a switch) into the options; returns what is wrong with it
/// ("needs ...", said after the flag's name), or nothing when it is good.
using Apply = std::function<std::string(const std::string& value, CommandLineOptions& o)>;

/// A flag the command line accepts: the parser and the usage text are both made from these.
struct Flag
{
    const char* name;
    const char* valueName; ///< shown in the usage; null for a switch, which takes no value
    const char* help;      ///< the usage's explanation; a '\n' continues it on the next line
    Apply apply;
    const char* alias = nullptr; ///< a second name, not shown in the usage
};

/// A switch that sets `member`.
Apply Switch(bool CommandLineOptions::*member)
{
    // The pointer to member picks the field and the options object arrives with each call, so one
    // table serves any number of parses. The empty string returned means success.
    return [member](const std::string&, CommandLineOptions& o)
    {
        o.*member = true;
        return std::string();
    };
}

/// A whole number from `lo` to `hi`, handed to `store`; otherwise "needs <what>, not '<value>'".
Apply WholeNumber(long long lo, long long hi, std::string what,
                  std::function<void(CommandLineOptions&, long long)> store)
{
    // Captures by value, because the lambda lives on in the table after what and store have gone
    // out of scope.
    return [=](const std::string& value, CommandLineOptions& o)
    {
        long long n = 0;
        if (!ParseInteger(value, lo, hi, n))
        {
            return "needs " + what + ", not '" + value + "'";
        }
        // n lies within lo..hi here, so store can narrow it without loss when that range fits the
        // target, as 4294967295 fits the seed's uint32_t.
        store(o, n);
        return std::string();
    };
}

/// Any text but an empty one into `member`; otherwise "needs <what>".
Apply Text(std::string CommandLineOptions::*member, std::string what)
{
    return [member, what](const std::string& value, CommandLineOptions& o)
    {
        if (value.empty())
        {
            // ParseCommandLine puts the flag's name in front, so an empty --data-dir value ends up
            // as "swarmline: --data-dir needs a folder".
            return "needs " + what;
        }
        o.*member = value;
        return std::string();
    };
}

// Built on the first call and kept for the rest of the run, so the pointers FindFlag returns into
// it stay valid. The order of the rows is the order of the usage text.
const std::vector<Flag>& Flags()
{
    static const std::vector<Flag> flags = {
        {"--headless", nullptr, "run without a window or sound (fixed 1/60 s frames, as fast as possible)",
         Switch(&CommandLineOptions::headless)},
        {"--frames", "N", "stop after N frames",
         WholeNumber(1, std::numeric_limits<int32_t>::max(), "a whole number from 1 to 2147483647",
                     [](CommandLineOptions& o, long long n) { o.frames = n; })},
        {"--seconds", "S", "stop after S seconds of game time",
         [](const std::string& value, CommandLineOptions& o)
         {
             double s = 0;
             // ParseNumber accepts any finite number, so 0 and negatives are refused here; 0.5 is
             // good.
             if (!ParseNumber(value, s) || s <= 0)
             {
                 return "needs a number above 0, not '" + value + "'";
             }
             o.seconds = s;
             return std::string();
         }},
        {"--data-dir", "DIR",
         "keep saves and preferences in DIR (default $XDG_DATA_HOME/swarmline,\nelse ~/.local/share/swarmline)",
         Text(&CommandLineOptions::dataDir, "a folder")},
        {"--seed", "N", "seed the random generator (0..4294967295) so a run repeats exactly",
         WholeNumber(0, 4294967295LL, "a whole number from 0 to 4294967295",
                     [](CommandLineOptions& o, long long n) { o.seed = static_cast<std::uint32_t>(n); })},
        {"--level", "N", "start at level N (1 or more)",
         WholeNumber(1, 1000000, "a level number of 1 or more",
                     [](CommandLineOptions& o, long long n) { o.level = static_cast<int>(n); })},
        {"--level-file", "FILE", "play one level file directly", Text(&CommandLineOptions::levelFile, "a file name")},
        {"--stroke", "\"x,z;...\"", "draw this stroke (ground points; the first is the touch-down)",
         [](const std::string& value, CommandLineOptions& o)
         {
             // An empty value still fills the optional, so CheckCombination counts the stroke as
             // given.
             o.stroke = value; // checked as a stroke once the level is known
             return std::string();
         }},
        {"--autoplay", nullptr, "draw the level's own route", Switch(&CommandLineOptions::autoplay)},
        {"--report", "FILE|-", "headless: write the play report (JSON) to FILE, or - for standard output",
         Text(&CommandLineOptions::report, "a file name or -")},
        {"--screenshot", "FILE", "write a PNG of the last frame to FILE",
         Text(&CommandLineOptions::screenshot, "a file name")},
        {"--size", "WxH", "window or screenshot size in pixels (default 540x960)",
         [](const std::string& value, CommandLineOptions& o)
         {
             int w = 0, h = 0;
             if (!ParseSize(value, w, h))
             {
                 return "needs WIDTHxHEIGHT in pixels (16 to 16384), not '" + value + "'";
             }
             o.width = w;
             o.height = h;
             return std::string();
         }},
        {"--demo-crowd", "N", "show N stick figures walking on a platform (renderer demo)",
         WholeNumber(1, 5000, "a number of characters from 1 to 5000",
                     [](CommandLineOptions& o, long long n) { o.demoCrowd = static_cast<int>(n); })},
        {"--ui-gallery", nullptr, "show pop-ups, notifications and the loading display once the game has booted",
         Switch(&CommandLineOptions::uiGallery)},
        {"--screen", "NAME", "once the game has booted, open the screen NAME from the pool (\"list\" prints them)",
         Text(&CommandLineOptions::screen, "a screen name, or list")},
        {"--generated-run", "N",
         "show the run the environment generator builds for level N, a crowd\nrunning it to its end (headless: until "
         "the crowd stops)",
         WholeNumber(1, 1000000, "a level number of 1 or more",
                     [](CommandLineOptions& o, long long n) { o.generatedRun = static_cast<int>(n); })},
        {"--help", nullptr, "print this text", Switch(&CommandLineOptions::help), "-h"},
    };
    return flags;
}

const Flag* FindFlag(const std::string& name)
{
    for (const Flag& flag : Flags())
    {
        // Only whole names match, so "--frames=5" is not found. The alias is tested for null
        // first, since only the --help row sets one.
        if (name == flag.name || (flag.alias && name == flag.alias))
        {
            return &flag;
        }
    }
    return nullptr;
}

/// What is wrong with flags that cannot go together, or nothing.
std::string CheckCombination(const CommandLineOptions& o)
{
    // Tested first, so --generated-run together with --stroke and --autoplay gets this message and
    // not the next one.
    if (o.generatedRun && (o.stroke || o.autoplay || !o.report.empty() || !o.levelFile.empty() || o.demoCrowd))
    {
        return "swarmline: --generated-run shows a run of its own; it cannot be used with --stroke, "
               "--autoplay, --report, --level-file or --demo-crowd";
    }
    if (o.stroke && o.autoplay)
    {
        return "swarmline: --stroke and --autoplay cannot be used together";
    }
    if (!o.report.empty() && !o.headless)
    {
        return "swarmline: --report plays headless; add --headless";
    }
    if ((o.stroke || o.autoplay || !o.report.empty()) && !o.level && o.levelFile.empty())
    {
        return "swarmline: --stroke, --autoplay and --report need --level N or --level-file FILE";
    }
    return {};
}
} // namespace

std::string CommandLineUsage()
{
    constexpr std::size_t kHelpColumn = 22;
    std::string usage = "usage: swarmline [options]\n";
    for (const Flag& flag : Flags())
    {
        std::string line = std::string("  ") + flag.name + (flag.valueName ? std::string(" ") + flag.valueName : "");
        // Help starts at column 22, or two spaces after a longer name: "  --frames N" has 12
        // characters and gets 10 spaces, while the --stroke row has 20 and gets exactly 2.
        line.resize(std::max(kHelpColumn, line.size() + 2), ' ');
        for (const char* c = flag.help; *c != '\0'; ++c)
        {
            // A newline in the help is followed by 22 spaces, which lines the continuation up
            // under the first line.
            line += *c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, *c);
        }
        usage += line + "\n";
    }
    return usage;
}

// When a flag is repeated, the later value overwrites the earlier one. After an error the options
// still hold what was stored before it, so test error before using them.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& name = args[i];
        const Flag* flag = FindFlag(name);
        if (flag == nullptr)
        {
            result.error = "swarmline: unknown option '" + name + "' (see --help)";
            return result;
        }
        std::string value;
        if (flag->valueName)
        {
            if (i + 1 >= args.size())
            {
                result.error = "swarmline: " + name + " needs a value (see --help)";
                return result;
            }
            // Takes the next argument whatever it looks like, which lets a stroke begin with a
            // minus sign, and moves i past it so that it is not read as a flag.
            value = args[++i];
        }
        if (std::string problem = flag->apply(value, result.options); !problem.empty())
        {
            result.error = "swarmline: " + name + " " + problem;
            return result;
        }
    }
    result.error = CheckCombination(result.options);
    return result;
}
