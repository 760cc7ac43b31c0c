// Sizes for the benchmarks that scale with a crowd, taken from the command line before Google
// Benchmark reads the rest: `--sizes=100,1000` (default 100,500,1000,2000,5000,10000) and, where a
// benchmark runs on worker threads, `--threads=1,4` (default 1,4). Bad values end the program
// with a message naming the flag. RunBenchmarks runs what the program registered.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace bench
{

struct BenchSizes
{
    std::vector<int> sizes{100, 500, 1000, 2000, 5000, 10000};
    std::vector<int> threads{1, 4};
};

/// Reads "a,b,c" into positive numbers no larger than `max`; false on anything else.
inline bool ParseList(std::string_view text, int max, std::vector<int>& out)
{
    std::vector<int> values;
    while (!text.empty())
    {
        const std::size_t comma = text.find(',');
        const std::string item(text.substr(0, comma));
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 1 || v > max)
        {
            return false;
        }
        values.push_back(int(v));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    if (values.empty())
    {
        return false;
    }
    out = values;
    return true;
}

/// Takes --sizes= and --threads= out of argv (so Google Benchmark never sees them).
inline BenchSizes TakeSizes(int& argc, char** argv)
{
    BenchSizes result;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg(argv[i]);
        bool ok = true;
        if (arg.rfind("--sizes=", 0) == 0)
        {
            ok = ParseList(arg.substr(8), 100000, result.sizes);
        }
        else if (arg.rfind("--threads=", 0) == 0)
        {
            ok = ParseList(arg.substr(10), 64, result.threads);
        }
        else
        {
            argv[kept++] = argv[i];
            continue;
        }
        if (!ok)
        {
            std::fprintf(stderr, "%s: '%s' needs a comma-separated list of positive whole numbers\n", argv[0], argv[i]);
            std::exit(2);
        }
    }
    argc = kept;
    return result;
}

/// Hands the rest of the command line to Google Benchmark and runs what was registered; exit
/// status 1 for an argument it does not know.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
