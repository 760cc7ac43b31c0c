// A full-screen touch receiver that relays what happens on it as class-wide events: the pointer
// going down and up, and a drag's begin, moves and end with the touch's screen position. It
// classifies no gestures and has no thresholds: drag detection is the event system's.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

class UIInputController : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler
{
public:
    static inline engine::Event<> onPointerDown;
    static inline engine::Event<> onPointerUp;
    /// Screen pixels, origin bottom-left.
    static inline engine::Event<engine::Vector2> onDragBegin;
    static inline engine::Event<engine::Vector2> onDragging;
    static inline engine::Event<engine::Vector2> onDragEnd;

    void OnPointerDown(const engine::ui::PointerEventData&) override { onPointerDown.Raise(); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { onPointerUp.Raise(); }
    void OnBeginDrag(const engine::ui::PointerEventData& data) override { onDragBegin.Raise(data.position); }
    void OnDrag(const engine::ui::PointerEventData& data) override { onDragging.Raise(data.position); }
    void OnEndDrag(const engine::ui::PointerEventData& data) override { onDragEnd.Raise(data.position); }
};
