/*
 * Pointer events set the pressed and hovered flags, and LateUpdate turns them, with the
 * interactable state, into the target graphic's colour. The tint is always computed from
 * baseColor, so it does not build up from frame to frame.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GroupState.h"
#include "engine/ui/Image.h"

namespace engine::ui
{

bool Selectable::IsInteractable() const { return interactable && GroupState::Of(GetGameObject()).interactable; }

Color Selectable::CurrentTint() const
{
    if (!IsInteractable())
    {
        return disabledColor;
    }
    return IsPressed() ? pressedColor : normalColor;
}

void Selectable::Awake()
{
    EventSystem::EnsureInstalled();
    if (targetGraphic)
    {
        // Must be read before the first LateUpdate overwrites it; a derived class that overrides
        // Awake has to call this one.
        baseColor = targetGraphic->color;
    }
}

void Selectable::LateUpdate()
{
    if (targetGraphic)
    {
        Color t = CurrentTint();
        targetGraphic->color = {baseColor.r * t.r, baseColor.g * t.g, baseColor.b * t.b, baseColor.a * t.a};
    }
}

void Selectable::OnDisable()
{
    m_pressed = false;
    m_hovered = false;
}

// A press begun while not interactable is not recorded, even if the widget is enabled before the
// release.
void Selectable::OnPointerDown(const PointerEventData&) { m_pressed = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEventData&) { m_pressed = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { m_hovered = true; }
void Selectable::OnPointerExit(const PointerEventData&) { m_hovered = false; }

} // namespace engine::ui
