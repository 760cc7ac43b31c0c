#include "engine/render/TextLayoutCache.h"

#include "engine/render/RichText.h"
#include "engine/ui/Text.h"

namespace engine
{

const TextLayoutResult& TextLayoutCache::Get(const ui::Text& text, Vector2 box)
{
    Entry& e = m_entries[text.GetHandle()];
    e.lastUsed = m_frame;
    const int alignment = static_cast<int>(text.alignment);
    Color base = text.color; // the label's alpha is applied when drawing, not baked into the glyphs
    base.a = 1.0f;
    const bool same = e.valid && e.text == text.text && e.fontSize == text.fontSize && e.color == base &&
                      e.alignment == alignment && e.lineSpacing == text.lineSpacing && e.bold == text.bold &&
                      e.richText == text.richText && e.box == box;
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
    e.box = box;
    e.valid = true;
    e.layout = TextLayout::Layout(RichText::Parse(text.text, base, text.richText, text.fontSize), text.fontSize,
                                  static_cast<TextAlignment>(alignment), box, text.lineSpacing, text.bold);
    return e.layout;
}

void TextLayoutCache::EndFrame()
{
    ++m_frame;
    if (m_frame % kKeepFrames != 0)
    {
        return;
    }
    std::erase_if(m_entries, [&](const auto& kv) { return m_frame - kv.second.lastUsed > kKeepFrames; });
}

} // namespace engine
