// What a widget implements to receive touches from the EventSystem: one small interface per
// event, and the pointer data passed with each. A component implements the ones it needs; the
// EventSystem calls every active, enabled component of the receiving object. Never polled.
#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace engine
{
class GameObject;
}

namespace engine::ui
{

/// The pointer as seen by one event. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData
{
    Vector2 position{0, 0};      ///< where the pointer is now
    Vector2 delta{0, 0};         ///< movement since the previous frame
    Vector2 pressPosition{0, 0}; ///< where the pointer went down
    GameObject* hit = nullptr;   ///< the topmost widget under the pointer (null: none), for this call only
    bool dragging = false;       ///< a drag has begun
};

/// The pointer went down on the widget.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
/// The pointer that went down on the widget was released (anywhere).
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
/// Pressed and released on the same widget, without a drag taken by another widget.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
/// The held pointer came over the widget.
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
/// The pointer left the widget, or was released over it.
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
/// The held pointer moved past the drag threshold.
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
/// Each frame the dragging pointer moved.
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
/// The dragging pointer was released.
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
/// Typed text for the selected widget (UTF-8, as the window delivers it).
class ITextInputHandler
{
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view text) = 0;
};

} // namespace engine::ui
