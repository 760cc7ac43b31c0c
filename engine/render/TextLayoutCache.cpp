/*
 * Stores, per label handle, the inputs of the last layout beside its result. Get returns the
 * stored result while the inputs match, and otherwise lays out once, or several times to search
 * for the best-fit size. EndFrame advances the frame counter that Get stamps on entries and now
 * and then removes stale ones. A returned reference points into the map, so use it before the next
 * Get for that label or the next EndFrame.
 */
#include "engine/render/TextLayoutCache.h"

#include "engine/render/RichText.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine
{

namespace
{
TextLayoutResult LayOut(const ui::Text& text, const Color& base, float fontSize, Vector2 box)
{
    // The cast needs the label's alignment values to be numbered as TextAlignment's are.
    return TextLayout::Layout(RichText::Parse(text.text, base, text.richText, fontSize), fontSize,
                              static_cast<TextAlignment>(text.alignment), box, text.lineSpacing, text.bold);
}

bool Fits(const TextLayoutResult& layout, Vector2 rectSize)
{
    constexpr float kSlack = 0.5f; // canvas units of rounding
    return layout.size.x <= rectSize.x + kSlack && layout.size.y <= rectSize.y + kSlack;
}
} // namespace

const TextLayoutResult& TextLayoutCache::Get(const ui::Text& text, Vector2 rectSize)
{
    // A label seen for the first time gets a new entry whose `valid` is false, which forces a
    // layout.
    Entry& e = m_entries[text.GetHandle()];
    e.lastUsed = m_frame;
    const int alignment = static_cast<int>(text.alignment);
    Color base = text.color; // the label's alpha is applied when drawing, not baked into the glyphs
    base.a = 1.0f;
    const bool same = e.valid && e.text == text.text && e.fontSize == text.fontSize && e.color == base &&
                      e.alignment == alignment && e.lineSpacing == text.lineSpacing && e.bold == text.bold &&
                      e.richText == text.richText && e.wrap == text.wrap && e.bestFit == text.bestFit &&
                      e.minFontSize == text.minFontSize && e.maxFontSize == text.maxFontSize && e.rectSize == rectSize;
    if (same)
    {
        return e.layout;
    }
    e.text = text.text;
    e.fontSize = text.fontSize;
    e.color = base;
    e.alignment = alignment;
    e.lineSpacing = text.lineSpacing;
    e.bold = text.bold;
    e.richText = text.richText;
    e.wrap = text.wrap;
    e.bestFit = text.bestFit;
    e.minFontSize = text.minFontSize;
    e.maxFontSize = text.maxFontSize;
    e.rectSize = rectSize;
    e.valid = true;

    const Vector2 box(text.wrap ? rectSize.x : 0.0f, rectSize.y);
    if (!text.bestFit)
    {
        e.layout = LayOut(text, base, text.fontSize, box);
        return e.layout;
    }
    // Whole sizes, the largest that fits: a binary search over min..max.
    int lo = std::max(1, static_cast<int>(std::ceil(text.minFontSize)));
    // Keeps the range usable when the maximum is below the minimum: the minimum then wins.
    int hi = std::max(lo, static_cast<int>(std::floor(text.maxFontSize)));
    e.layout = LayOut(text, base, static_cast<float>(hi), box);
    if (Fits(e.layout, rectSize))
    {
        return e.layout;
    }
    // `hi` is known not to fit, while `lo` fits or is the minimum, which is used even if too
    // large. For 10..20 with 14 the largest that fits, the probes are 15, 12, 13 and 14, ending at
    // lo = 14.
    while (lo < hi - 1)
    {
        const int mid = lo + (hi - lo) / 2;
        if (Fits(LayOut(text, base, static_cast<float>(mid), box), rectSize))
        {
            lo = mid;
        }
        else
        {
            hi = mid;
        }
    }
    e.layout = LayOut(text, base, static_cast<float>(lo), box);
    return e.layout;
}

void TextLayoutCache::EndFrame()
{
    ++m_frame;
    if (m_frame % kKeepFrames != 0)
    {
        return;
    }
    // Sweeps run once in 120 frames, so an entry last used at frame 120 survives the sweep at 240
    // and goes at 360. The unsigned difference stays right when the counter wraps.
    std::erase_if(m_entries, [&](const auto& kv) { return m_frame - kv.second.lastUsed > kKeepFrames; });
}

} // namespace engine
