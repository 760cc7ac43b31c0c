// Maps the save file's records (SaveData and everything under it) to and from the object graph
// and the file's bytes. Reading matches records by class name, whatever library the file names;
// writing names the game's library. Errors are values naming the class and member; never logs.
#pragma once

#include "engine/io/NrbfGraph.h"
#include "engine/io/Result.h"
#include "game/progress/records/PartialRead.h"
#include "game/progress/records/SaveData.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The library name our writer puts into save and currency files.
inline constexpr const char* kGameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Save file "/MainData.QAV" <-> SaveData.
class SaveDataCodec
{
public:
    /// The root record's class name.
    static constexpr const char* kRootClass = "SaveData";

    /// Merge-friendly read: fails only when the bytes are not a stream or the root is not a
    /// SaveData; otherwise returns every record that mapped and a line for each one dropped (its
    /// SaveData member left null, or its map entry left out).
    static engine::Result<PartialRead<SaveData>> ReadPartial(std::span<const uint8_t> bytes);
    /// Same as ReadPartial on a decoded graph.
    static engine::Result<PartialRead<SaveData>> FromGraph(const engine::nrbf::Graph& graph);
    /// Strict read: fails when anything at all had to be dropped (the first reason, and how many).
    static engine::Result<SaveData> Read(std::span<const uint8_t> bytes);
    /// The graph the standard formatter would see for `save`.
    static engine::nrbf::Graph ToGraph(const SaveData& save, const std::string& library = kGameLibraryName);
    /// The file's bytes for `save`.
    static engine::Result<std::vector<uint8_t>> Write(const SaveData& save,
                                                      const std::string& library = kGameLibraryName);
};

/// A strict read from a merge-friendly one: the data when nothing was dropped, else an error.
template <class T> engine::Result<T> RequireComplete(engine::Result<PartialRead<T>> partial)
{
    if (!partial)
    {
        return engine::Error{partial.ErrorMessage()};
    }
    auto& p = partial.Value();
    if (!p.dropped.empty())
    {
        std::string more = p.dropped.size() > 1 ? " (and " + std::to_string(p.dropped.size() - 1) + " more)" : "";
        return engine::Error{p.dropped.front() + more};
    }
    return std::move(p.data);
}
