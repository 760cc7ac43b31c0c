/*
 * Converts between UTF-8 bytes and code points in a strict and a loose way. Strict decoding runs
 * through DecodeAt, which takes its limits from RuleOf; Decode and IsValid step through a text by
 * the length it returns. Encoding goes through Append, which replaces what is not a character and
 * leaves the bit packing to AppendLoose. DecodeLoose goes by the lead byte's bit shape alone and
 * asks DecodeAt only whether the same bytes are well-formed.
 */
#include "engine/io/Utf8.h"

namespace engine::utf8
{
namespace
{
/// Bytes of a sequence by its lead byte, and the range its second byte must fall in.
struct LeadRule
{
    int length;         ///< 0: the byte cannot start a sequence
    unsigned char low;  ///< lowest second byte
    unsigned char high; ///< highest second byte
};

// The second byte's range carries the whole check against overlong forms, surrogates and values
// past U+10FFFF, so later bytes need only be continuations. E0 and ED must be tested before the
// general E1 to EF range, or ED would take the wide range and let surrogates through.
LeadRule RuleOf(unsigned char lead)
{
    if (lead < 0x80)
    {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0)
    {
        return {3, 0xA0, 0xBF}; // below A0: overlong
    }
    if (lead == 0xED)
    {
        return {3, 0x80, 0x9F}; // above 9F: a surrogate
    }
    if (lead >= 0xE1 && lead <= 0xEF)
    {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0)
    {
        return {4, 0x90, 0xBF}; // below 90: overlong
    }
    if (lead >= 0xF1 && lead <= 0xF3)
    {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4)
    {
        return {4, 0x80, 0x8F}; // above 8F: past U+10FFFF
    }
    // Left over are stray continuations (80 to BF), C0 and C1, which could only start overlong
    // forms, and F5 to FF.
    return {0, 0, 0};
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

Decoded DecodeAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const LeadRule rule = RuleOf(lead);
    if (rule.length == 0)
    {
        // The default Decoded has length 1, so a caller's loop still moves on.
        return {};
    }
    if (rule.length == 1)
    {
        return {lead, 1, true};
    }
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t cp = lead & (0x7F >> rule.length);
    for (int k = 1; k < rule.length; ++k)
    {
        if (at + static_cast<std::size_t>(k) >= text.size())
        {
            return {kReplacement, static_cast<std::size_t>(k), false};
        }
        const auto c = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        const bool fits = k == 1 ? (c >= rule.low && c <= rule.high) : IsContinuation(c);
        if (!fits)
        {
            // Only the k bytes that fitted are consumed; the misfit is decoded afresh. E2 82 41
            // gives U+FFFD with length 2, then 'A'.
            return {kReplacement, static_cast<std::size_t>(k), false};
        }
        // E2 82 AC grows from 2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, static_cast<std::size_t>(rule.length), true};
}

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    // Each step consumes at least one byte, so there are never more characters than bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const Decoded d = DecodeAt(text, i);
        out.push_back(d.codePoint);
        i += d.length;
    }
    return out;
}

bool IsValid(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const Decoded d = DecodeAt(text, i);
        if (!d.valid)
        {
            return false;
        }
        i += d.length;
    }
    return true;
}

void Append(std::string& out, char32_t cp)
{
    AppendLoose(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
}

void AppendLoose(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        // U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
    {
        Append(out, cp);
    }
    return out;
}

// Looser than RuleOf: C0 and F5 to F7 get a length here although DecodeAt rejects them.
int SequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
}

std::optional<Decoded> DecodeLoose(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = SequenceLength(lead);
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size())
    {
        return std::nullopt;
    }
    // A single byte is taken whole, since the mask for length 1 would be 0x3F and turn 'A' (0x41)
    // into 1.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
    {
        const auto c = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if (!IsContinuation(c))
        {
            return std::nullopt;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // ED A0 80 yields 0xD800 with valid false, because the strict decoder stops after ED.
    const Decoded strict = DecodeAt(text, at);
    return Decoded{cp, static_cast<std::size_t>(length),
                   strict.valid && strict.length == static_cast<std::size_t>(length)};
}

} // namespace engine::utf8
