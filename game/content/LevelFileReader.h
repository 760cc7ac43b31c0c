// Reads level files: one file into a checked LevelDefinition, a folder of them into the level
// list (sorted by id, broken files and repeated ids left out with one message each), and the
// headless driver's stroke text into points. Every fault is one message naming the file, the
// element and the attribute. It never logs and never throws.
#pragma once

#include "engine/io/Result.h"
#include "game/content/LevelDefinition.h"

#include <string>
#include <string_view>
#include <vector>

/// The readable levels of a folder and the messages about the rest.
struct LevelFolder
{
    std::vector<LevelDefinition> levels; ///< sorted by id; never empty
    std::vector<std::string> errors;     ///< one per file left out
    std::vector<std::string> warnings;   ///< the levels' own warnings
};

class LevelFileReader
{
public:
    /// Reads and checks the level file at `path`.
    static engine::Result<LevelDefinition> ReadFile(const std::string& path);
    /// Reads and checks `text` as the level file `name`.
    static engine::Result<LevelDefinition> Parse(std::string_view text, const std::string& name);
    /// Every "*.xml" file of `dir`; fails (with every file's message) when none is readable.
    static engine::Result<LevelFolder> ReadLevelFolder(const std::string& dir);
    /// "x,z;x,z;..." (spaces allowed, a trailing ';' too) into at least two points.
    static engine::Result<std::vector<LevelPoint>> ParseStroke(std::string_view text);
};
