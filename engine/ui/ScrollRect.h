// A scroll view: dragging moves `content` inside `viewport` on the allowed axes, clamped so the
// content covers the viewport; released with speed it glides on (inertia, real time) and slows
// by decelerationRate per second. Normalised positions: 0 = left/bottom, 1 = right/top.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui
{

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler
{
public:
    /// The moving child of the viewport.
    Ref<RectTransform> content;
    /// The visible window (this object's rectangle when not set).
    Ref<RectTransform> viewport;
    /// The axes the content may move on.
    bool horizontal = false;
    bool vertical = true;
    /// Keeps moving after a release, slowing down.
    bool inertia = true;
    /// Fraction of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    /// Raised with the normalised position whenever the content moves.
    Event<Vector2> onValueChanged;

    /// Current speed of the content, canvas units per second.
    Vector2 Velocity() const { return m_velocity; }
    /// Where the content is: 0 = left/bottom edge shown, 1 = right/top edge shown, per axis.
    Vector2 GetNormalizedPosition() const;
    /// Moves the content to a normalised position (each axis clamped to 0..1) and stops it.
    void SetNormalizedPosition(const Vector2& position);
    /// One axis of the normalised position.
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({GetNormalizedPosition().x, v}); }
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, GetNormalizedPosition().y}); }

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    RectTransform* View() const;
    /// Moves the content by `delta` (canvas units) on the allowed axes, clamped; returns the applied move.
    Vector2 MoveBy(Vector2 delta);
    float CanvasScale() const;

    Vector2 m_velocity{0, 0};
    Vector2 m_dragMove{0, 0};
    bool m_dragging = false;
};

} // namespace engine::ui
