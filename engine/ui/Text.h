// An interface text label: rich text (colour tags), font size in canvas units per em (or the
// best fit for its rectangle), alignment inside its RectTransform, wrapping at the rectangle's
// width, an outline, and a font material with a glow.
// Data only; the interface pass in engine/render draws it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/FontMaterial.h"

#include <memory>
#include <string>

namespace engine::ui
{

/// Where the text sits in its rectangle (same order as engine::TextAlignment).
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component
{
public:
    std::string text;
    float fontSize = 48.0f; ///< canvas units per em
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool bold = true;
    bool wrap = true; ///< break lines at the rectangle's width
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f; ///< 0..1 of the glyph spread (about 0.12 em at 1)
    Color outlineColor = Color::Black();
    /// Lay out at the largest whole size in minFontSize..maxFontSize at which the text fits the
    /// rectangle (fontSize is then not used); at minFontSize when nothing fits.
    bool bestFit = false;
    float minFontSize = 10.0f;
    float maxFontSize = 120.0f;
    /// Glow settings, shared between labels; null draws no glow.
    std::shared_ptr<FontMaterial> fontMaterial;
    bool raycastTarget = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
};

} // namespace engine::ui
