/*
 * Keeps a list of enabled canvases and works out their scale and size for a given picture.
 * Enabling adds a canvas and disabling or destroying removes it; AllSorted copies the active ones
 * out in drawing order. The list does not own its canvases.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
std::vector<Canvas*>& Canvases()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

Canvas::~Canvas() { std::erase(Canvases(), this); }

void Canvas::OnEnable()
{
    // Guards against a second entry, which would make AllSorted return the canvas twice.
    if (std::find(Canvases().begin(), Canvases().end(), this) == Canvases().end())
    {
        Canvases().push_back(this);
    }
}

void Canvas::OnDisable() { std::erase(Canvases(), this); }

float Canvas::ScaleFactor() const
{
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Vector2 Canvas::Size() const
{
    return SizeFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

float Canvas::ScaleFactorFor(Vector2 pixels) const
{
    pixels = glm::max(pixels, Vector2(1.0f)); // a picture of no pixels scales like one of one
    float sw = pixels.x / std::max(referenceResolution.x, 1.0f);
    float sh = pixels.y / std::max(referenceResolution.y, 1.0f);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out: a 2160×960 picture against
    // 1080×1920 has ratios 2 and 0.5, and an even match gives 1, not the plain average of 1.25.
    return std::exp2(std::log2(sw) * (1.0f - m) + std::log2(sh) * m);
}

Vector2 Canvas::SizeFor(Vector2 pixels) const { return glm::max(pixels, Vector2(1.0f)) / ScaleFactorFor(pixels); }

void Canvas::AllSorted(std::vector<Canvas*>& out)
{
    out.clear();
    for (Canvas* c : Canvases())
    {
        if (c->IsActiveAndEnabled())
        {
            out.push_back(c);
        }
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (screens hold a few canvases).
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        Canvas* c = out[i];
        std::size_t j = i;
        // The strict comparison leaves equal orders in the order they were enabled.
        for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j)
        {
            out[j] = out[j - 1];
        }
        out[j] = c;
    }
}

} // namespace engine::ui
