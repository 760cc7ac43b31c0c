// Finds the game's assets folder: next to the program as installed (PREFIX/bin/swarmline ->
// PREFIX/share/swarmline), then $SWARMLINE_ASSETS, then the source tree a build folder came from.
// Only looks; never creates or changes anything.
#pragma once

#include <string>
#include <vector>

/// Where the assets were found, and every place looked at on the way.
struct AssetsLookup
{
    std::string folder;             ///< the assets folder; empty when none was found
    std::vector<std::string> tried; ///< "PATH (why it was a candidate)", in the order looked at
};

/// A folder counts as the assets folder when it holds this file.
inline constexpr const char* kAssetsMarker = "data/Characters.xml";

/// Looks beside `executable` (PREFIX/bin/NAME -> PREFIX/share/swarmline), then takes
/// `fromEnvironment` when set (as it is), then `sourceTree`; beside the program and in the source
/// tree only a folder holding kAssetsMarker counts.
AssetsLookup FindAssetsFolder(const std::string& executable, const std::string& fromEnvironment,
                              const std::string& sourceTree);

/// FindAssetsFolder for this process: /proc/self/exe, $SWARMLINE_ASSETS and the source tree it
/// was built from.
AssetsLookup FindOwnAssetsFolder();
