// A pointer icon: hidden until the pointer goes down, then kept at the pointer's position every
// frame while it is held, hidden again on release. It never takes the touch.
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class Image;
}

class UIPointerFollower : public engine::Component
{
public:
    /// The icon that follows the pointer.
    engine::Ref<engine::ui::Image> PointerIcon;

    void OnEnable() override;
    void Update() override;
};
