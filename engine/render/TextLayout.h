// Lays out rich text into glyph quads: lines split at '\n' (and, when a width is given, at word
// breaks), aligned horizontally and vertically in a box, in the label's own units with y up.
// Shared by world labels and interface text; pure CPU work on a Font's metrics.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RichText.h"

#include <vector>

namespace engine
{

class Font;

/// Where text sits in its box.
enum class TextAlignment
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

struct GlyphQuad
{
    Vector2 min, max;     ///< corners in label units, y up
    Vector2 uvMin, uvMax; ///< atlas pixels from the top-left (divide by the atlas size when drawing)
    Color color;
    bool bold = false;
};

struct TextLayoutResult
{
    std::vector<GlyphQuad> quads;
    Vector2 size{0, 0}; ///< extent of the laid-out text
};

namespace TextLayout
{
/// Lays `chars` out at `fontSize` units per em in a box of `boxSize` centred on the origin
/// (a zero box width: no wrapping, the text is aligned on the origin). Glyphs come from
/// Font::Default() or, for bold characters or when `bold`, Font::Bold().
TextLayoutResult Layout(const std::vector<RichChar>& chars, float fontSize, TextAlignment alignment, Vector2 boxSize,
                        float lineSpacing = 1.0f, bool bold = false);
} // namespace TextLayout

} // namespace engine
