/*
 * Converts between raw bytes and Base64 text by way of 24-bit groups: three bytes and four 6-bit
 * digits are the same number cut differently. Encoding runs through whole groups and then pads the
 * one or two bytes left over. Decoding first strips whitespace and checks the whole text, so that
 * its final loop can turn digits into bytes without meeting a bad one.
 */
#include "engine/io/Base64.h"

namespace engine
{
namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes)
{
    std::string out;
    // Rounds up to whole groups of three, as a partial group also costs four characters: 4 bytes
    // give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // The missing low bytes count as zero. The single byte 0x4D gives v = 0x4D0000, whose
        // first two digits are 19 and 16, so the text is "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Result<std::vector<uint8_t>> Base64::Decode(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            continue;
        }
        if (Digit(c) < 0 && c != '=')
        {
            return Error{"invalid Base64: character '" + std::string(1, c) + "' at position " + std::to_string(i)};
        }
        clean += c;
    }
    if (clean.size() % 4 != 0)
    {
        return Error{"invalid Base64: length " + std::to_string(clean.size()) + " is not a multiple of 4"};
    }
    size_t pad = 0;
    // Strips at most two "=", because a group carries at least one byte. A third one stays in the
    // range checked next and is refused there.
    while (pad < clean.size() && pad < 2 && clean[clean.size() - 1 - pad] == '=')
    {
        ++pad;
    }
    for (size_t i = 0; i + pad < clean.size(); ++i)
    {
        if (clean[i] == '=')
        {
            return Error{"invalid Base64: padding at position " + std::to_string(i) + " before the end"};
        }
    }
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4)
    {
        int a = Digit(clean[i]), b = Digit(clean[i + 1]);
        // After the checks above, "=" can only stand in the last group's final one or two places.
        // It counts as zero bits here, and the byte it replaces is not pushed below.
        int c = clean[i + 2] == '=' ? 0 : Digit(clean[i + 2]);
        int d = clean[i + 3] == '=' ? 0 : Digit(clean[i + 3]);
        uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        out.push_back(uint8_t(v >> 16));
        if (clean[i + 2] != '=')
        {
            out.push_back(uint8_t(v >> 8));
        }
        if (clean[i + 3] != '=')
        {
            out.push_back(uint8_t(v));
        }
    }
    return out;
}

} // namespace engine
