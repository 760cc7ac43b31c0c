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

Canvas::~Canvas()
{
    std::erase(Canvases(), this);
}

void Canvas::OnEnable()
{
    if (std::find(Canvases().begin(), Canvases().end(), this) == Canvases().end())
    {
        Canvases().push_back(this);
    }
}

void Canvas::OnDisable()
{
    std::erase(Canvases(), this);
}

float Canvas::ScaleFactor() const
{
    float sw = static_cast<float>(Screen::Width()) / std::max(referenceResolution.x, 1.0f);
    float sh = static_cast<float>(Screen::Height()) / std::max(referenceResolution.y, 1.0f);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(sw) * (1.0f - m) + std::log2(sh) * m);
}

Vector2 Canvas::Size() const
{
    float f = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / f, static_cast<float>(Screen::Height()) / f};
}

std::vector<Canvas*> Canvas::AllSorted()
{
    std::vector<Canvas*> out;
    for (Canvas* c : Canvases())
    {
        if (c->IsActiveAndEnabled())
        {
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace engine::ui
