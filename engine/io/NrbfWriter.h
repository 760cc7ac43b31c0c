// Encodes a Graph as an [MS-NRBF] stream byte for byte as the standard .NET binary formatter
// writes the same graph with default settings: object ids assigned as it assigns them, the first
// object of a class with a full class record and ClassWithId after, strings inline at first use.
// Driven by the save and currency file writers; it never touches files.
#pragma once

#include "engine/io/NrbfGraph.h"
#include "engine/io/Result.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf
{

/// Writes one stream from its SerializationHeader to its MessageEnd.
class NrbfWriter
{
public:
    /// Encodes `graph` into `out` (cleared first). Fails, naming the class and member, when a value
    /// does not fit its declared type or objects nest deeper than `maxNesting`.
    static Status Encode(const Graph& graph, std::vector<uint8_t>& out, uint32_t maxNesting = 256);
    /// Same as Encode into a new buffer.
    static Result<std::vector<uint8_t>> Encode(const Graph& graph);
};

} // namespace engine::nrbf
