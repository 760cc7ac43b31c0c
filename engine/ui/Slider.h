// A slider or progress bar: a value between a minimum and a maximum, with the normalised value
// that the drawing uses. Setting any of the three keeps value within [minValue, maxValue].
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui
{

class RectTransform;

class Slider : public Component
{
public:
    float GetMinValue() const { return m_min; }
    float GetMaxValue() const { return m_max; }
    float GetValue() const { return m_value; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    /// Where the value sits between min and max, 0..1 (0 when min == max).
    float NormalizedValue() const;
    /// When true the value snaps to whole numbers.
    bool wholeNumbers = false;
    /// The bar's fill: the interface pass sets its anchorMax.x to NormalizedValue() (left to right).
    Ref<RectTransform> fillRect;

private:
    void Clamp();
    float m_min = 0.0f, m_max = 1.0f, m_value = 0.0f;
};

} // namespace engine::ui
