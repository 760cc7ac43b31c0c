// Reads the environment's two data files: level maps (the platform templates of each level) and
// obstacle lists (the obstacle templates of each level). Both follow the game's data-file rules;
// a file whose root holds only one Base64 text block is decrypted first. A fault stops the read
// with one message naming the file, the entry and the attribute; levels read before it stay.
#pragma once

#include "game/content/LevelMap.h"
#include "game/content/XMLEncrypter.h"
#include "game/framework/DataFileReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// A data file: its name and its text.
using DataTextAsset = XMLEncrypter::TextAsset;

/// Obstacle template names per level id and every name read, in file order.
struct ObstacleLists
{
    std::map<std::int32_t, std::vector<std::string>> ObstaclesForLevelDict;
    std::vector<std::string> AllObstaclesList;
};

class EnvironmentDataFiles
{
public:
    static constexpr const char* LevelMapsFile = "LevelMaps.xml";
    static constexpr const char* ObstacleListsFile = "ObstacleLists.xml";

    /// Reads `<Level id>` entries holding `<Platform id count type>` placements into `maps`
    /// (cleared first). A level id met again starts its list anew.
    static DataFileMessages ReadLevelMaps(std::string_view text, const std::string& name,
                                          std::map<std::int32_t, LevelMap>& maps);
    /// Reads `<Level id>` entries holding `<Obstacle name cohort>` into `lists`, adding to what is
    /// there; only obstacles without a cohort (or with an empty one) are taken.
    static DataFileMessages ReadObstacles(std::string_view text, const std::string& name, ObstacleLists& lists);
};
