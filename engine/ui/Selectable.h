// Base of the widgets that take touches (buttons, toggles, slider handles, input fields): the
// interactable switch (and-ed with every enclosing CanvasGroup), pressed and hovered state, and
// a colour tint of its target graphic. The tint is written into targetGraphic each LateUpdate as
// baseColor × the state's colour; set baseColor, not the graphic's colour, to recolour it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui
{

class Image;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    /// The widget's own switch; see IsInteractable for the effective one.
    bool interactable = true;
    /// The picture tinted by the state (may be null: no tint).
    Ref<Image> targetGraphic;
    /// The graphic's colour before tinting (taken from it when this wakes up).
    Color baseColor = Color::White();
    /// Tints of the normal, pressed and disabled states (multiplied into baseColor).
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// True when its own switch and every enclosing group allow touches.
    bool IsInteractable() const;
    /// True while the pointer that went down on it is held over it.
    bool IsPressed() const { return m_pressed && m_hovered; }
    bool IsHovered() const { return m_hovered; }
    /// The tint of the current state (disabled, pressed or normal).
    Color CurrentTint() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

private:
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace engine::ui
