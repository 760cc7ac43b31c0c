// A pulsing tap icon: after `delay` seconds the icon pops in (from 1.5× to its size, ease-out-back,
// 0.25 s), stays `onTime` seconds, hides for `cycleTime` seconds, and pops in again, for as long
// as the hint is enabled (game time). Enabling it again starts over from the delay.
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class Image;
}

class UITapHint : public engine::Component
{
public:
    /// Seconds of the pop-in scale.
    static constexpr float kPopSeconds = 0.25f;

    engine::Ref<engine::ui::Image> targetIcon;
    float delay = 0.0f;
    float onTime = 0.5f;
    float cycleTime = 1.5f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blink();
    void ShowIcon(bool shown);
    engine::RoutineHandle m_blink;
};
