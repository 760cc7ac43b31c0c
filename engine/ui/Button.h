// A push button: raises onClick when pressed and released on it while interactable. Pressed and
// disabled looks come from Selectable's tint. Never raises anything while not interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui
{

class Button : public Selectable, public IPointerClickHandler
{
public:
    /// Raised on each click while interactable.
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

} // namespace engine::ui
