// Decodes an [MS-NRBF] stream into a Graph. Driven by the save and currency file loaders and the
// save tool. Any byte sequence gives a graph or an error naming the record type and offset; the
// reader never recurses, never reads past the input and keeps its memory proportional to the input.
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
    uint32_t maxNesting = 256;       ///< objects written inside other objects' records, deepest
    uint32_t valuesPerInputByte = 64; ///< value slots allowed per input byte (null runs are compact)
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
