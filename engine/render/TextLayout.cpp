/*
 * Turns styled characters into positioned glyph quads in two passes. The first cuts the characters
 * into lines, recording each line's range, width and height; the second stacks the lines downwards
 * from a top edge set by the alignment and walks each range again to emit quads. Both passes must
 * pick the font and scale the advance alike, or the measured widths would not match the placed
 * glyphs.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"

#include <algorithm>

namespace engine::TextLayout
{

namespace
{
struct Line
{
    std::size_t begin = 0, end = 0; // character range
    float width = 0.0f;
    float height = 0.0f; // tallest em among its characters × font size
};

Font& FontFor(const RichChar& c, bool bold) { return (bold || c.bold) ? Font::Bold() : Font::Default(); }
} // namespace

TextLayoutResult Layout(const std::vector<RichChar>& chars, float fontSize, TextAlignment alignment, Vector2 boxSize,
                        float lineSpacing, bool bold)
{
    TextLayoutResult result;
    Font& regular = Font::Default();
    float lineEm = regular.LineHeight() * lineSpacing;

    // 1. Break into lines.
    std::vector<Line> lines;
    Line line;
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0.0f;
    auto advanceOf = [&](std::size_t i)
    { return FontFor(chars[i], bold).Glyph(chars[i].code).advance * fontSize * chars[i].sizeScale; };
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i].code == U'\n')
        {
            line.end = i;
            lines.push_back(line);
            // The next line starts after the '\n', so the break itself is never measured or drawn.
            line = Line{i + 1, i + 1, 0.0f, 0.0f};
            lastSpace = std::string::npos;
            continue;
        }
        float adv = advanceOf(i);
        line.height = std::max(line.height, fontSize * chars[i].sizeScale);
        if (chars[i].code == U' ')
        {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        // Breaks at the last space, which belongs to neither line; a word with no space before it
        // overruns the box. With advances of 1 and a box of 5, "abc def" overflows at 'e': the
        // finished line is "abc" with width 3, and the new one keeps 5 - (3 + 1) = 1 for 'd'
        // before 'e' is added. If the overflowing character is the space itself, the width drops
        // to minus its advance and the addition below brings it back to 0.
        if (boxSize.x > 0.0f && line.width + adv > boxSize.x && lastSpace != std::string::npos &&
            lastSpace > line.begin)
        {
            Line done{line.begin, lastSpace, widthAtSpace, line.height};
            lines.push_back(done);
            line.begin = lastSpace + 1;
            line.width -= widthAtSpace + advanceOf(lastSpace);
            lastSpace = std::string::npos;
        }
        line.width += adv;
        line.end = i + 1;
    }
    // The last line is pushed even when empty, so empty text still has one line and a trailing
    // '\n' adds a blank one.
    line.end = chars.size();
    lines.push_back(line);
    for (Line& l : lines)
    {
        if (l.height <= 0.0f)
        {
            l.height = fontSize;
        }
    }

    // 2. Place the lines.
    float total = 0.0f;
    for (const Line& l : lines)
    {
        total += l.height * lineEm;
    }
    float maxWidth = 0.0f;
    for (const Line& l : lines)
    {
        maxWidth = std::max(maxWidth, l.width);
    }
    // Relies on TextAlignment listing its values row by row, three to a row: BottomLeft is 6,
    // giving column 0 and row 2.
    int column = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;    // 0 top, 1 middle, 2 bottom
    float halfW = boxSize.x * 0.5f, halfH = boxSize.y * 0.5f;
    // For a box 10 high and lines totalling 4, the top edge is 5, 2 or -1; the last puts the
    // bottom of the text at -5.
    float top = row == 0 ? halfH : row == 1 ? total * 0.5f : -halfH + total;
    float ascent = regular.Ascender() / std::max(regular.LineHeight(), 1e-3f);

    float y = top;
    for (const Line& l : lines)
    {
        float lh = l.height * lineEm;
        float baseline = y - lh * ascent;
        // With a zero box width halfW is 0, so lines start, centre or end at x = 0.
        float x = column == 0 ? -halfW : column == 1 ? -l.width * 0.5f : halfW - l.width;
        for (std::size_t i = l.begin; i < l.end && i < chars.size(); ++i)
        {
            const RichChar& c = chars[i];
            Font& font = FontFor(c, bold);
            const GlyphInfo& g = font.Glyph(c.code);
            float size = fontSize * c.sizeScale;
            if (g.visible)
            {
                GlyphQuad q;
                q.min = {x + g.offset.x * size, baseline + g.offset.y * size};
                q.max = q.min + g.size * size;
                // Atlas pixels: the atlas may grow later, so they are normalised when drawn.
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.color = c.color;
                q.bold = bold || c.bold;
                result.quads.push_back(q);
            }
            // Glyphs without a picture still move the pen.
            x += g.advance * size;
        }
        y -= lh;
    }
    result.size = {maxWidth, total};
    return result;
}

} // namespace engine::TextLayout
