// Press feedback for a button: the target shrinks to 0.9 of its scale while pressed and comes
// back when released (0.1 s, ease-out-cubic, real time); leaving the button restores it at once.
// It never decides what a press does.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

class UIButton : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerExitHandler
{
public:
    /// The object to scale (this one when not set).
    engine::Ref<engine::GameObject> target;
    /// The target's scale when created (state).
    engine::Vector3 defScale{1, 1, 1};

    void Awake() override;
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;
    void OnPointerExit(const engine::ui::PointerEventData& data) override;

private:
    engine::Transform& Target() const;
};
