// The rectangle of an interface widget inside its parent's rectangle (or the canvas): anchors,
// pivot, anchored position and size delta, in canvas units (the reference resolution, 1080×1920
// by default). Scale and rotation (about Z) come from the object's Transform, so tweens of
// scale and rotation animate widgets too. Pure layout maths; drawing lives in engine/render.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui
{

class Canvas;

/// A rectangle: bottom-left corner and size, y up.
struct Rect
{
    Vector2 min{0, 0};
    Vector2 size{0, 0};
    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    bool Contains(const Vector2& p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component
{
public:
    Vector2 anchorMin{0.5f, 0.5f}; ///< 0..1 of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};      ///< 0..1 of this rectangle
    Vector2 anchoredPosition{0, 0}; ///< pivot offset from the anchor point, canvas units
    Vector2 sizeDelta{100, 100};    ///< size beyond the anchors' span, canvas units

    Vector2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const Vector2& p) { anchoredPosition = p; }
    Vector2 GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const Vector2& s) { sizeDelta = s; }

    /// Stretches over the whole parent (anchors 0..1, no size delta, no offset).
    void StretchToParent();
    /// This rectangle in its parent's unscaled frame (canvas units).
    Rect GetRect() const;
    /// The rectangle of the parent widget, or of the canvas for a top-level widget.
    Rect ParentRect() const;
    /// Canvas-space matrix of this widget: its parents' scale and rotation about their pivots.
    glm::mat3 CanvasMatrix() const;
    /// This rectangle given its parent's rectangle (what GetRect() answers, for a caller that
    /// walks the hierarchy from the top and already knows it).
    Rect RectIn(const Rect& parentRect) const;
    /// This widget's own scale and rotation about its pivot, in its parent's frame, for its
    /// rectangle `rect`: CanvasMatrix() is the parent's CanvasMatrix() times this.
    glm::mat3 LocalMatrix(const Rect& rect) const;
    /// The nearest Canvas on this object or an ancestor, or null.
    Canvas* GetCanvas() const;
    /// True when the canvas-space point (canvas units) lies inside this rectangle as drawn.
    bool ContainsCanvasPoint(const Vector2& p) const;
};

} // namespace engine::ui
