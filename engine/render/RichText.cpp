/*
 * Turns UTF-8 text with simple tags into one styled RichChar per visible code point. Parse keeps
 * stacks of colours and sizes and a bold depth; a recognised tag changes them and is swallowed,
 * while anything else in angle brackets stays as text. ParseColor reads the values of colour tags,
 * and StripTags runs Parse and keeps only the code points.
 */
#include "engine/render/RichText.h"

#include "engine/io/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine::RichText
{

namespace
{
struct Named
{
    const char* name;
    std::uint32_t rgba;
};
// Names must be lower case, because ParseColor lowers its input before comparing.
constexpr Named kNamedColors[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff}, {"navy", 0x000080ff},      {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff}, {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},  {"yellow", 0xffff00ff},
};

// Red is in the top byte and alpha in the lowest: 0xffa500ff gives 255, 165, 0, 255.
Color FromRgba(std::uint32_t v)
{
    return Color32{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}
        .ToColor();
}

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v)
{
    // The size test keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    // tolower is undefined for most negative values, which a plain char can hold, hence the
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
} // namespace

std::optional<Color> ParseColor(std::string_view value)
{
    value = Unquote(value);
    if (!value.empty() && value[0] == '#')
    {
        std::string_view hex = value.substr(1);
        // Checking the digits first means Hex can't feed -1 into the shifts below.
        for (char c : hex)
        {
            if (Hex(c) < 0)
            {
                return std::nullopt;
            }
        }
        std::uint32_t v = 0;
        switch (hex.size())
        {
        case 3:
        case 4:
            // Multiplying by 17 doubles a digit, 8 becoming 0x88, so #f80 reads as ff8800 and then
            // gets alpha ff.
            for (char c : hex)
                v = (v << 8) | static_cast<std::uint32_t>(Hex(c) * 17);
            if (hex.size() == 3)
                v = (v << 8) | 0xff;
            return FromRgba(v);
        case 6:
        case 8:
            for (char c : hex)
                v = (v << 4) | static_cast<std::uint32_t>(Hex(c));
            if (hex.size() == 6)
                v = (v << 8) | 0xff;
            return FromRgba(v);
        default: return std::nullopt;
        }
    }
    std::string name = Lower(value);
    for (const Named& n : kNamedColors)
    {
        if (name == n.name)
        {
            return FromRgba(n.rgba);
        }
    }
    return std::nullopt;
}

std::u32string DecodeUtf8(std::string_view text) { return utf8::Decode(text); }

std::vector<RichChar> Parse(std::string_view text, const Color& baseColor, bool rich, float baseSize)
{
    std::u32string chars = DecodeUtf8(text);
    std::vector<RichChar> out;
    out.reserve(chars.size());
    // The base entries of both stacks are never popped, so back() is valid; sizes are factors of
    // baseSize.
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{1.0f};
    int bold = 0;
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        if (rich && chars[i] == U'<')
        {
            // An opening bracket with no closing one after it is plain text.
            std::size_t close = chars.find(U'>', i + 1);
            if (close != std::u32string::npos)
            {
                std::string tag;
                bool ascii = true;
                for (std::size_t k = i + 1; k < close; ++k)
                {
                    // Tags are ASCII only, which also makes the narrowing to char lossless.
                    if (chars[k] > 0x7f)
                    {
                        ascii = false;
                        break;
                    }
                    tag.push_back(static_cast<char>(chars[k]));
                }
                bool handled = false;
                if (ascii)
                {
                    std::string lower = Lower(tag);
                    if (lower.rfind("color=", 0) == 0)
                    {
                        // The value comes from the original tag; lowering keeps the length, so
                        // offset 6 fits both.
                        if (auto c = ParseColor(std::string_view(tag).substr(6)))
                        {
                            colors.push_back(*c);
                            handled = true;
                        }
                    }
                    else if (lower == "/color")
                    {
                        // A stray closing tag is swallowed but leaves the base colour in place.
                        if (colors.size() > 1)
                            colors.pop_back();
                        handled = true;
                    }
                    else if (lower == "b")
                    {
                        ++bold;
                        handled = true;
                    }
                    else if (lower == "/b")
                    {
                        bold = std::max(bold - 1, 0);
                        handled = true;
                    }
                    else if (lower == "i" || lower == "/i")
                    {
                        // Italic tags are removed from the text without any effect on style.
                        handled = true;
                    }
                    else if (lower.rfind("size=", 0) == 0)
                    {
                        std::string_view v = Unquote(std::string_view(tag).substr(5));
                        bool percent = !v.empty() && v.back() == '%';
                        if (percent)
                            v.remove_suffix(1);
                        float value = 0.0f;
                        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
                        // The whole value must be a positive number, so 12px is rejected and the
                        // tag stays visible.
                        if (ec == std::errc() && ptr == v.data() + v.size() && value > 0.0f)
                        {
                            // Percentages nest, absolute sizes don't: 50% inside 50% gives 0.25,
                            // while 30 with a base of 20 gives 1.5 at any depth.
                            sizes.push_back(percent ? sizes.back() * value / 100.0f
                                                    : value / std::max(baseSize, 1e-3f));
                            handled = true;
                        }
                    }
                    else if (lower == "/size")
                    {
                        if (sizes.size() > 1)
                            sizes.pop_back();
                        handled = true;
                    }
                }
                if (handled)
                {
                    // The loop's increment then steps past the closing bracket.
                    i = close;
                    continue;
                }
            }
        }
        // The opening bracket of an unrecognised tag lands here, and its remaining characters
        // follow one by one.
        out.push_back({chars[i], colors.back(), bold > 0, sizes.back()});
    }
    return out;
}

std::string StripTags(std::string_view text)
{
    std::string out;
    // The colour passed has no effect on the result, since only the code points are kept.
    for (const RichChar& c : Parse(text, Color::White()))
    {
        utf8::Append(out, c.code); // decoded by Parse: never a surrogate or past U+10FFFF
    }
    return out;
}

} // namespace engine::RichText
