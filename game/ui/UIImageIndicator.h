// An attention blinker: when enabled it hides its indicator, waits 1.25 s, then shows it for
// 0.25 s and hides it for 0.25 s, six times (game time).
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class Image;
}

class UIImageIndicator : public engine::Component
{
public:
    /// The blinking image.
    engine::Ref<engine::ui::Image> indicator;

    void OnEnable() override;

private:
    engine::Routine Blink();
};
