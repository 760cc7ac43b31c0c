// Keeps the laid-out glyphs of each interface label between frames, so a label whose text and
// style did not change costs a lookup instead of a parse and a layout (and no allocation). Keyed
// by the label's handle; entries of labels not drawn for a while are dropped. Used by UiBatcher.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/TextLayout.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine
{

namespace ui
{
class Text;
}

class TextLayoutCache
{
public:
    /// The layout of `text` in its rectangle of `rectSize` (wrapped at its width when the label
    /// wraps; at the best-fit size when it asks for one), laid out again only when the label's
    /// text, size, colour (not its alpha), alignment, spacing, style, fit or rectangle changed.
    const TextLayoutResult& Get(const ui::Text& text, Vector2 rectSize);
    /// Ends a frame: drops the entries of labels not asked for in the last `kKeepFrames` frames.
    void EndFrame();
    /// Entries held (for tests).
    std::size_t Size() const { return m_entries.size(); }

    static constexpr std::uint32_t kKeepFrames = 120;

private:
    struct Entry
    {
        std::string text;
        float fontSize = 0.0f;
        Color color;
        int alignment = 0;
        float lineSpacing = 0.0f;
        bool bold = false;
        bool richText = false;
        bool wrap = false;
        bool bestFit = false;
        float minFontSize = 0.0f;
        float maxFontSize = 0.0f;
        Vector2 rectSize{0, 0};
        std::uint32_t lastUsed = 0;
        bool valid = false;
        TextLayoutResult layout;
    };
    std::unordered_map<ObjectHandle, Entry, ObjectHandleHash> m_entries;
    std::uint32_t m_frame = 0;
};

} // namespace engine
