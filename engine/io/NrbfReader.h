// Decodes an [MS-NRBF] stream into a Graph. Driven by the save and currency file loaders and the
// save tool. Any byte sequence gives a graph or an error naming the record type and offset; the
// reader never recurses, never reads past the input and bounds its memory by the input's size
// (ReaderLimits: 48 bytes per input byte plus 12 MiB by default).
#pragma once

#include "engine/io/NrbfGraph.h"
#include "engine/io/Result.h"

#include <cstdint>
#include <span>

namespace engine::nrbf
{

/// Limits that keep a hostile stream from costing more than its size.
struct ReaderLimits
{
    uint32_t maxNesting = 256; ///< objects written inside other objects' records, deepest
    /// Memory the decoded graph may claim: this many bytes per input byte, plus memoryAllowance.
    /// Every slot, object, array, member declaration and string is charged before it is made.
    uint32_t memoryPerInputByte = 48;
    uint64_t memoryAllowance = uint64_t(12) << 20; ///< bytes, on top of the per-byte share
};

/// Reads one stream from its SerializationHeader to its MessageEnd.
class NrbfReader
{
public:
    /// Decodes `bytes`. Errors read like "truncated: BinaryArray record at offset 512 needs 24
    /// more bytes" or "dangling reference: MemberReference at offset 713 names object id 42, which
    /// the stream never defines". Bytes after MessageEnd are ignored, as the standard reader does.
    static Result<Graph> Decode(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});
};

} // namespace engine::nrbf
