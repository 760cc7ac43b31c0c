// An hourglass-like time icon: its fill drains from 1 to 0 in 2 s, then refills mirrored, and so
// on, while enabled (game time).
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class Image;
}

class UITimeIconAnim : public engine::Component
{
public:
    /// Fill change per second.
    static constexpr float kFillPerSecond = 0.5f;

    /// The image whose fill amount drains and refills.
    engine::Ref<engine::ui::Image> FillImage;

    void OnEnable() override;
    void Update() override;

private:
    float m_direction = -1.0f;
};
