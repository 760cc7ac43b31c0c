// UTF-8, decoded and encoded one way for the whole engine: well-formed means the shortest form of
// a code point up to U+10FFFF that is not a surrogate. A broken sequence decodes to one U+FFFD
// per maximal ill-formed part (the rule of the Unicode standard and of .NET's decoder).
// Pure functions over bytes; nothing here allocates beyond the strings it returns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8
{

/// What a broken sequence decodes to.
constexpr char32_t kReplacement = 0xFFFD;

/// One decoded character.
struct Decoded
{
    char32_t codePoint = kReplacement; ///< the character; U+FFFD when the sequence is broken
    std::size_t length = 1;            ///< bytes it takes (at least 1: the ill-formed part when broken)
    bool valid = false;                ///< the sequence is well-formed
};

/// The character whose sequence starts at `text[at]` (`at` < text.size()).
Decoded DecodeAt(std::string_view text, std::size_t at);
/// Every character of `text`, broken sequences as U+FFFD.
std::u32string Decode(std::string_view text);
/// True when all of `text` is well-formed.
bool IsValid(std::string_view text);
/// Appends the UTF-8 form of `codePoint` (U+FFFD for a surrogate or a value past U+10FFFF).
void Append(std::string& out, char32_t codePoint);
/// Appends the bit form of any value below 0x200000, surrogates included (the inverse of
/// DecodeLoose; only for writing back what a loose reader kept).
void AppendLoose(std::string& out, char32_t value);
/// `text` as UTF-8, each character as Append() writes it.
std::string Encode(std::u32string_view text);

/// Bytes of a sequence by the shape of its lead byte (1 to 4; 0 for a byte that cannot lead),
/// whether or not the sequence turns out well-formed.
int SequenceLength(unsigned char lead);

/// The value a lead byte and its continuation bytes spell by their bits, overlong forms and
/// surrogates included (at most four bytes, so at most 0x1FFFFF); nothing when the bytes do
/// not have that shape. For readers that must keep such a value rather than lose it (old saves).
std::optional<Decoded> DecodeLoose(std::string_view text, std::size_t at);

} // namespace engine::utf8
