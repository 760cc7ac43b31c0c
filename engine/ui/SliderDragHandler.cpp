/*
 * Press and drag both go through SetFromPointer, which takes the screen point to canvas units,
 * then through the inverse canvas matrix into the widget's unscaled rectangle, and sets the slider
 * from the fraction along its width.
 */
#include "engine/ui/SliderDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui
{

void SliderDragHandler::Awake()
{
    Selectable::Awake();
    if (!slider)
    {
        slider = GetGameObject().GetComponent<Slider>();
    }
}

void SliderDragHandler::OnPointerDown(const PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}

void SliderDragHandler::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

void SliderDragHandler::SetFromPointer(const Vector2& screen)
{
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!slider || !canvas || !IsInteractable())
    {
        return;
    }
    Vector3 local = glm::inverse(rt->CanvasMatrix()) * Vector3(canvas->ScreenToCanvas(screen), 1.0f);
    Rect r = rt->GetRect();
    // Example: min 100, width 400 and local x 200 give 0.25, which is 2.5 on a slider of 0..10.
    // Past either end the fraction stays at 0 or 1.
    float t = r.size.x > 0.0f ? Mathf::Clamp01((local.x - r.min.x) / r.size.x) : 0.0f;
    float before = slider->GetValue();
    slider->SetValue(slider->GetMinValue() + t * (slider->GetMaxValue() - slider->GetMinValue()));
    // Compared after the slider has rounded and clamped, so moves within one whole step raise
    // nothing.
    if (slider->GetValue() != before)
    {
        onValueChanged.Raise(slider->GetValue());
    }
}

} // namespace engine::ui
