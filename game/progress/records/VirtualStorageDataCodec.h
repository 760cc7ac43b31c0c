// Maps the currency file's records (QAVVirtualStorage::VirtualStorageData and its items) to and
// from the object graph and the file's bytes, on the same terms as SaveDataCodec. Never logs.
#pragma once

#include "engine/io/NrbfGraph.h"
#include "engine/io/Result.h"
#include "game/progress/records/PartialRead.h"
#include "game/progress/records/SaveDataCodec.h"
#include "game/progress/records/VirtualStorageData.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Currency file "/VSData.QAV" <-> VirtualStorageData.
class VirtualStorageDataCodec
{
public:
    /// The root record's class name.
    static constexpr const char* kRootClass = "QAVVirtualStorage.VirtualStorageData";

    /// Merge-friendly read (see SaveDataCodec::ReadPartial); a bad item is left out of the map.
    static engine::Result<PartialRead<QAVVirtualStorage::VirtualStorageData>>
    ReadPartial(std::span<const uint8_t> bytes);
    /// Same as ReadPartial on a decoded graph.
    static engine::Result<PartialRead<QAVVirtualStorage::VirtualStorageData>>
    FromGraph(const engine::nrbf::Graph& graph);
    /// Strict read: fails when anything had to be dropped.
    static engine::Result<QAVVirtualStorage::VirtualStorageData> Read(std::span<const uint8_t> bytes);
    /// The graph the standard formatter would see for `data`.
    static engine::nrbf::Graph ToGraph(const QAVVirtualStorage::VirtualStorageData& data,
                                       const std::string& library = kGameLibraryName);
    /// The file's bytes for `data`.
    static engine::Result<std::vector<uint8_t>> Write(const QAVVirtualStorage::VirtualStorageData& data,
                                                      const std::string& library = kGameLibraryName);
};
