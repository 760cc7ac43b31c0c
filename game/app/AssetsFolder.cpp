/*
 * Builds an ordered list of candidate folders and returns the first that qualifies, with a record
 * of each place tried on the way. FindOwnAssetsFolder gathers this process's own inputs and hands
 * them to FindAssetsFolder, which takes them as arguments and so can be run on other paths too.
 */
#include "game/app/AssetsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

AssetsLookup FindAssetsFolder(const std::string& executable, const std::string& fromEnvironment,
                              const std::string& sourceTree)
{
    std::vector<std::pair<std::string, std::string>> candidates;
    if (!executable.empty())
    {
        fs::path bin = fs::path(executable).parent_path();
        // For /opt/g/bin/swarmline, bin is /opt/g/bin and the candidate is /opt/g/share/swarmline.
        candidates.emplace_back((bin.parent_path() / "share" / "swarmline").string(), "beside the program");
    }
    if (!fromEnvironment.empty())
    {
        candidates.emplace_back(fromEnvironment, "$SWARMLINE_ASSETS");
    }
    if (!sourceTree.empty())
    {
        candidates.emplace_back(sourceTree, "the source tree it was built from");
    }
    AssetsLookup lookup;
    for (const auto& [folder, why] : candidates)
    {
        lookup.tried.push_back(folder + " (" + why + ")");
        std::error_code ec;
        // A folder named in the environment is taken as it is: the user chose it.
        if (fs::is_regular_file(fs::path(folder) / kAssetsMarker, ec) || folder == fromEnvironment)
        {
            lookup.folder = folder;
            break;
        }
    }
    // With no match, folder is still empty and tried lists every candidate.
    return lookup;
}

AssetsLookup FindOwnAssetsFolder()
{
    std::error_code ec;
    std::string executable = fs::read_symlink("/proc/self/exe", ec).string();
    const char* env = std::getenv("SWARMLINE_ASSETS");
    // An unreadable link becomes an empty path, which drops the first candidate.
    return FindAssetsFolder(ec ? std::string() : executable, env != nullptr ? env : "", SWARMLINE_SOURCE_ASSETS);
}
