// An interface picture: a coloured or textured rectangle, optionally with rounded corners
// (`cornerRadius`, drawn smooth at any size), nine-sliced from a texture with a border, or
// filled part-way (horizontal, vertical or radial) by `fillAmount`, optionally keeping the
// texture's aspect ratio. Needs a RectTransform on its object. Data only; the interface pass in engine/render draws it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class Texture;
}

namespace engine::ui
{

enum class ImageType
{
    Simple,
    Sliced, ///< nine-slice: corners of `border` texture pixels keep their size
    Filled  ///< only `fillAmount` of the picture is drawn
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360
};

class Image : public Component
{
public:
    Color color = Color::White();
    std::shared_ptr<Texture> texture; ///< null: a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f; ///< 0..1
    int fillOrigin =
        0; ///< horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  ///< canvas units; rounds a plain or textured rectangle
    Vector4 border{0, 0, 0, 0}; ///< nine-slice border in texture pixels: left, bottom, right, top
    float pixelsPerUnit = 1.0f; ///< texture pixels per canvas unit for the nine-slice corners
    /// Simple and filled pictures keep the texture's width-to-height ratio: drawn as large as fits
    /// the rectangle, placed by its pivot (touches still use the whole rectangle).
    bool preserveAspect = false;
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
};

} // namespace engine::ui
