// Turns bytes taken from a file (names, keys, lines) into text safe to put in an error message or
// a log line: printable ASCII on one line, everything else escaped. Used wherever outside bytes
// are quoted; it never changes what is stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine
{

/// `bytes` with backslash, double quote, tab, line feed and carriage return escaped C-style and
/// every other byte outside printable ASCII as \xNN; longer than `maxBytes`, it is cut and ends
/// in "... (N bytes)".
inline std::string Printable(std::string_view bytes, size_t maxBytes = 80)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const size_t shown = bytes.size() > maxBytes ? maxBytes : bytes.size();
    for (size_t i = 0; i < shown; ++i)
    {
        const auto c = static_cast<unsigned char>(bytes[i]);
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c >= 0x20 && c < 0x7F)
            {
                out += char(c);
            }
            else
            {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    }
    if (shown < bytes.size())
    {
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    }
    return out;
}

} // namespace engine
