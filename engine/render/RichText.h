// Rich-text markup: splits label text into characters with their colour, boldness and size
// scale. Understands <color=#RRGGBBAA>, <color=#RRGGBB>, <color=#RGB(A)>, <color=name> (the named
// colours below), </color>, <b>, </b>, <i>, </i>, <size=N>, <size=N%>, </size>; any other text
// in angle brackets is shown as written. Input is UTF-8; bad bytes become U+FFFD. Pure text work.
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct RichChar
{
    char32_t code = 0;
    Color color;
    bool bold = false;
    float sizeScale = 1.0f; ///< relative to the label's font size
};

namespace RichText
{
/// Characters of `text` with `baseColor` where no colour tag applies; with `rich` false the
/// markup is shown as plain text.
std::vector<RichChar> Parse(std::string_view text, const Color& baseColor, bool rich = true, float baseSize = 1.0f);
/// The colour of a tag value: "#RRGGBBAA", "#RRGGBB", "#RGB", "#RGBA" or a name (aqua, black,
/// blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime, magenta, maroon, navy,
/// olive, orange, purple, red, silver, teal, white, yellow); nothing when it is neither.
std::optional<Color> ParseColor(std::string_view value);
/// The text without its markup (what the player reads).
std::string StripTags(std::string_view text);
/// Decodes UTF-8 (engine/io/Utf8.h); each broken sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
} // namespace RichText

} // namespace engine
