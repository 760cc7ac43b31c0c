// Lets the player set a Slider by touching and dragging along it: the value follows the
// pointer's position across the slider's rectangle (left = minimum, right = maximum) while
// interactable. Sits on the slider's own object; it never draws the bar.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui
{

class Slider;

class SliderDragHandler : public Selectable, public IDragHandler
{
public:
    /// The slider to drive (its own object's when not set).
    Ref<Slider> slider;
    /// Raised with the new value after each change made by the pointer.
    Event<float> onValueChanged;

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    void SetFromPointer(const Vector2& screen);
};

} // namespace engine::ui
