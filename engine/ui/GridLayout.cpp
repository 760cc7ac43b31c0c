/*
 * Places active children that have a RectTransform into equal cells, counting only those, so
 * skipped children leave no gap. The column count is worked out first, as both the cell positions
 * and the optional content height depend on it.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

int GridLayout::ColumnCount() const
{
    if (fixedColumnCount > 0)
    {
        return fixedColumnCount;
    }
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    float width = rt ? rt->GetRect().size.x - padding.x - padding.y : cellSize.x;
    float step = cellSize.x + spacing.x;
    // The last column has no gap after it, hence the added spacing: width 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3 columns.
    return step > 0.0f ? std::max(1, static_cast<int>(std::floor((width + spacing.x) / step))) : 1;
}

int GridLayout::LayoutNow()
{
    const int columns = ColumnCount();
    int index = 0;
    for (const auto& child : GetGameObject().GetChildren())
    {
        if (!child->ActiveSelf())
        {
            continue;
        }
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt)
        {
            continue;
        }
        const int col = index % columns, row = index / columns;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = cellSize;
        // Measured from the upper-left anchor to the cell's centre; y is negative because it
        // points up.
        rt->anchoredPosition = {padding.x + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                                -(padding.z + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
        ++index;
    }
    if (fitHeightToContent)
    {
        if (auto* self = GetGameObject().GetComponent<RectTransform>(); self && self->anchorMin.y == self->anchorMax.y)
        {
            // Rounds up: 7 children in 3 columns take 3 rows.
            const int rows = (index + columns - 1) / columns;
            self->sizeDelta.y = padding.z + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        }
    }
    return index;
}

} // namespace engine::ui
