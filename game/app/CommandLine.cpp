#include "game/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
bool ParseInteger(const std::string& text, long long minValue, long long maxValue, long long& out)
{
    if (text.empty())
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue)
    {
        return false;
    }
    out = v;
    return true;
}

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
} // namespace

std::string CommandLineUsage()
{
    return "usage: swarmline [options]\n"
           "  --headless          run without a window or sound (fixed 1/60 s frames, as fast as possible)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --data-dir DIR      keep saves and preferences in DIR (default $XDG_DATA_HOME/swarmline,\n"
           "                      else ~/.local/share/swarmline)\n"
           "  --seed N            seed the random generator (0..4294967295) so a run repeats exactly\n"
           "  --level N           start at level N (1 or more)\n"
           "  --level-file FILE   play one level file directly\n"
           "  --stroke \"x,z;...\"  draw this stroke (ground points; the first is the touch-down)\n"
           "  --autoplay          draw the level's own route\n"
           "  --report FILE|-     headless: write the play report (JSON) to FILE, or - for standard output\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE\n"
           "  --size WxH          window or screenshot size in pixels (default 540x960)\n"
           "  --demo-crowd N      show N stick figures walking on a platform (renderer demo)\n"
           "  --ui-gallery        show pop-ups, notifications and the loading display once the game has booted\n"
           "  --generated-run N   show the run the environment generator builds for level N, a crowd\n"
           "                      running it to its end (headless: until the crowd stops)\n"
           "  --help              print this text\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    CommandLineOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& flag = args[i];
        auto value = [&](std::string& out)
        {
            if (i + 1 >= args.size())
            {
                result.error = "swarmline: " + flag + " needs a value (see --help)";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h")
        {
            o.help = true;
        }
        else if (flag == "--headless")
        {
            o.headless = true;
        }
        else if (flag == "--ui-gallery")
        {
            o.uiGallery = true;
        }
        else if (flag == "--frames")
        {
            long long n = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseInteger(v, 1, std::numeric_limits<int32_t>::max(), n))
            {
                result.error = "swarmline: --frames needs a whole number from 1 to 2147483647, not '" + v + "'";
                return result;
            }
            o.frames = n;
        }
        else if (flag == "--seconds")
        {
            double s = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseNumber(v, s) || s <= 0)
            {
                result.error = "swarmline: --seconds needs a number above 0, not '" + v + "'";
                return result;
            }
            o.seconds = s;
        }
        else if (flag == "--data-dir")
        {
            if (!value(v))
            {
                return result;
            }
            if (v.empty())
            {
                result.error = "swarmline: --data-dir needs a folder";
                return result;
            }
            o.dataDir = v;
        }
        else if (flag == "--seed")
        {
            long long n = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseInteger(v, 0, 4294967295LL, n))
            {
                result.error = "swarmline: --seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return result;
            }
            o.seed = static_cast<std::uint32_t>(n);
        }
        else if (flag == "--level")
        {
            long long n = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseInteger(v, 1, 1000000, n))
            {
                result.error = "swarmline: --level needs a level number of 1 or more, not '" + v + "'";
                return result;
            }
            o.level = static_cast<int>(n);
        }
        else if (flag == "--level-file")
        {
            if (!value(v))
            {
                return result;
            }
            if (v.empty())
            {
                result.error = "swarmline: --level-file needs a file name";
                return result;
            }
            o.levelFile = v;
        }
        else if (flag == "--stroke")
        {
            if (!value(v))
            {
                return result;
            }
            o.stroke = v; // checked as a stroke once the level is known
        }
        else if (flag == "--autoplay")
        {
            o.autoplay = true;
        }
        else if (flag == "--report")
        {
            if (!value(v))
            {
                return result;
            }
            if (v.empty())
            {
                result.error = "swarmline: --report needs a file name or -";
                return result;
            }
            o.report = v;
        }
        else if (flag == "--screenshot")
        {
            if (!value(v))
            {
                return result;
            }
            if (v.empty())
            {
                result.error = "swarmline: --screenshot needs a file name";
                return result;
            }
            o.screenshot = v;
        }
        else if (flag == "--size")
        {
            int w = 0, h = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseSize(v, w, h))
            {
                result.error = "swarmline: --size needs WIDTHxHEIGHT in pixels (16 to 16384), not '" + v + "'";
                return result;
            }
            o.width = w;
            o.height = h;
        }
        else if (flag == "--demo-crowd")
        {
            long long n = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseInteger(v, 1, 5000, n))
            {
                result.error = "swarmline: --demo-crowd needs a number of characters from 1 to 5000, not '" + v + "'";
                return result;
            }
            o.demoCrowd = static_cast<int>(n);
        }
        else if (flag == "--generated-run")
        {
            long long n = 0;
            if (!value(v))
            {
                return result;
            }
            if (!ParseInteger(v, 1, 1000000, n))
            {
                result.error = "swarmline: --generated-run needs a level number of 1 or more, not '" + v + "'";
                return result;
            }
            o.generatedRun = static_cast<int>(n);
        }
        else
        {
            result.error = "swarmline: unknown option '" + flag + "' (see --help)";
            return result;
        }
    }
    if (o.generatedRun && (o.stroke || o.autoplay || !o.report.empty() || !o.levelFile.empty() || o.demoCrowd))
    {
        result.error = "swarmline: --generated-run shows a run of its own; it cannot be used with --stroke, "
                       "--autoplay, --report, --level-file or --demo-crowd";
    }
    else if (o.stroke && o.autoplay)
    {
        result.error = "swarmline: --stroke and --autoplay cannot be used together";
    }
    else if (!o.report.empty() && !o.headless)
    {
        result.error = "swarmline: --report plays headless; add --headless";
    }
    else if ((o.stroke || o.autoplay || !o.report.empty()) && !o.level && o.levelFile.empty())
    {
        result.error = "swarmline: --stroke, --autoplay and --report need --level N or --level-file FILE";
    }
    return result;
}
