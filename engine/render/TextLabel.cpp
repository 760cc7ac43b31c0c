/*
 * Keeps one list of the labels now enabled, and lets each label redo its layout only when a value
 * that shapes its glyphs differs from the last one used.
 */
#include "engine/render/TextLabel.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<TextLabel*>& Labels()
{
    static std::vector<TextLabel*> labels;
    return labels;
}
} // namespace

// Erasing a label that is not listed does nothing, so this can follow OnDisable; it keeps dead
// pointers out of the list.
TextLabel::~TextLabel() { std::erase(Labels(), this); }

void TextLabel::OnEnable()
{
    if (std::find(Labels().begin(), Labels().end(), this) == Labels().end())
    {
        Labels().push_back(this);
    }
}

void TextLabel::OnDisable() { std::erase(Labels(), this); }

const std::vector<TextLabel*>& TextLabel::All() { return Labels(); }

const TextLayoutResult& TextLabel::Layout()
{
    Color opaque = color;
    opaque.a = 1.0f; // alpha is applied at draw time, so fades do not re-lay out
    // The fields are public and can be written directly, so changes are found by comparison; the
    // cached size starts at -1 to make the first call lay out.
    if (text != m_cachedText || fontSize != m_cachedSize || !(opaque == m_cachedColor) ||
        alignment != m_cachedAlignment || boxSize != m_cachedBox || richText != m_cachedRich || bold != m_cachedBold)
    {
        float em = fontSize / 10.0f;
        m_layout =
            TextLayout::Layout(RichText::Parse(text, opaque, richText, fontSize), em, alignment, boxSize, 1.0f, bold);
        m_cachedText = text;
        m_cachedSize = fontSize;
        m_cachedColor = opaque;
        m_cachedAlignment = alignment;
        m_cachedBox = boxSize;
        m_cachedRich = richText;
        m_cachedBold = bold;
    }
    return m_layout;
}

} // namespace engine
