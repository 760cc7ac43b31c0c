// Turns level files into level assets: every platform, gate and obstacle of a LevelDefinition
// placed on a level root, and the folder of designed levels into the level catalogue the start-up
// installs.
#pragma once

#include <string>

struct LevelDefinition;
namespace engine
{
class GameObject;
}

namespace LevelFromFile
{
/// Fills `root` as the level asset of `level`.
void Build(engine::GameObject& root, const LevelDefinition& level);
/// Puts `level` into the catalogue of the next start-up.
void AddToCatalog(const LevelDefinition& level);
/// Reads every level file of `dir` into the catalogue; a broken file is left out with one error
/// logged. False, with `error` set, when no level is readable.
bool LoadFolder(const std::string& dir, std::string& error);
} // namespace LevelFromFile
