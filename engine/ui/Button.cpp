/*
 * Passes a pointer click on to onClick's listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui
{

void Button::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
    {
        onClick.Raise();
    }
}

} // namespace engine::ui
