/*
 * Clicks and calls from code meet in SetIsOn, which stores the value and updates the graphic
 * before raising the event, so listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace engine::ui
{

void Toggle::Awake()
{
    Selectable::Awake();
    // Needed for the starting state, since SetIsOn returns early on an unchanged value.
    ShowGraphic();
}

void Toggle::SetIsOn(bool value, bool notify)
{
    if (value == m_isOn)
    {
        return;
    }
    m_isOn = value;
    ShowGraphic();
    if (notify)
    {
        onValueChanged.Raise(m_isOn);
    }
}

void Toggle::ShowGraphic()
{
    if (graphic)
    {
        graphic->color.a = m_isOn ? 1.0f : 0.0f;
    }
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
    {
        SetIsOn(!m_isOn, true);
    }
}

} // namespace engine::ui
