// A text label drawn in the world (gate panels, the rocket's counter, floating texts): rich
// text in the object's local XY plane, read from its −Z side (a camera looking along +Z reads
// it left to right), or turned to face the camera with `billboard`. The renderer draws every
// label; the component only keeps the text and caches its layout.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/TextLayout.h"

#include <string>
#include <vector>

namespace engine
{

class TextLabel : public Component
{
public:
    ~TextLabel() override;

    std::string text;             ///< UTF-8, with colour tags when richText
    float fontSize = 10.0f;       ///< one em is fontSize / 10 world units (before the object's scale)
    Color color = Color::White(); ///< colour where no tag applies; its alpha fades the whole label
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    bool bold = true;
    Vector2 boxSize{0, 0};     ///< wrapping box in world units (zero width: no wrapping)
    float outlineWidth = 0.0f; ///< 0..1 of the glyph spread
    Color outlineColor = Color::Black();
    bool billboard = false; ///< face the camera instead of the object's −Z side
    bool depthTest = true;  ///< hidden behind nearer geometry

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    /// The layout of the current text in label units (em = fontSize / 10), recomputed on change.
    const TextLayoutResult& Layout();

    void OnEnable() override;
    void OnDisable() override;
    /// Every enabled label on an active object.
    static const std::vector<TextLabel*>& All();

private:
    TextLayoutResult m_layout;
    std::string m_cachedText;
    float m_cachedSize = -1.0f;
    Color m_cachedColor{-1, -1, -1, -1};
    TextAlignment m_cachedAlignment = TextAlignment::Center;
    Vector2 m_cachedBox{-1, -1};
    bool m_cachedRich = true, m_cachedBold = true;
};

} // namespace engine
