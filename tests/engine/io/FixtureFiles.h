// Test helpers shared by the io, records and tools tests: the checked-in [MS-NRBF] fixtures and a
// whole-file reader. Tests only.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixtures
{

/// The fixture folder of the source tree.
inline std::string NrbfDir() { return std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/nrbf/"; }
/// The fixtures written by the standard formatter.
inline const std::vector<std::string>& NrbfNames()
{
    static const std::vector<std::string> names = {"fresh_save", "rich_save", "vs_fresh", "vs_250"};
    return names;
}
/// The whole file as bytes (empty when missing).
inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
/// The whole file as text (empty when missing).
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
/// The library name the fixtures were written with.
inline const char* kFixtureLibrary = "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace fixtures
