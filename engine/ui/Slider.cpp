/*
 * Holds a value within two limits: the setters store their argument and then run Clamp.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

void Slider::SetMinValue(float v)
{
    m_min = v;
    Clamp();
}

void Slider::SetMaxValue(float v)
{
    m_max = v;
    Clamp();
}

void Slider::SetValue(float v)
{
    m_value = v;
    Clamp();
}

void Slider::Clamp()
{
    if (wholeNumbers)
    {
        m_value = std::round(m_value);
    }
    // Sorting the limits gives std::clamp the ordered bounds it requires, even when min exceeds
    // max.
    m_value = std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max));
}

float Slider::NormalizedValue() const { return m_max == m_min ? 0.0f : (m_value - m_min) / (m_max - m_min); }

} // namespace engine::ui
