// Lays out the active child widgets of its object in a grid of equal cells, row by row from the
// upper-left corner, with padding and spacing; the column count is fixed or fits the width.
// Optionally grows its own height to fit the rows (for scroll-view content). Runs each LateUpdate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui
{

class GridLayout : public Component
{
public:
    /// Size of every cell and the gaps between them, canvas units.
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    /// left, right, top, bottom, canvas units
    Vector4 padding{0, 0, 0, 0};
    /// 0: as many columns as fit the width; otherwise this many columns.
    int fixedColumnCount = 0;
    /// Sets this rectangle's height to fit every row.
    bool fitHeightToContent = false;

    /// Columns used for the current width and settings (at least 1).
    int ColumnCount() const;
    /// Positions every active child now; returns how many it placed.
    int LayoutNow();

    void LateUpdate() override { LayoutNow(); }
};

} // namespace engine::ui
