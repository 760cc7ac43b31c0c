// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) for the data-file cipher.
// Pure functions over bytes; never logs.
#pragma once

#include "engine/io/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Base64 encoding and strict decoding.
class Base64
{
public:
    /// The Base64 text of `bytes`, padded with "=", without line breaks.
    static std::string Encode(std::span<const uint8_t> bytes);
    /// Decodes `text`; spaces, tabs and line breaks are skipped. Fails on any other character
    /// outside the alphabet, on a length that is not a multiple of 4, or on misplaced padding.
    static Result<std::vector<uint8_t>> Decode(std::string_view text);
};

} // namespace engine
