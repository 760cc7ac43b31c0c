// Keeps a reference to the light on its own object when it wakes up (the scene's main light).
#pragma once

#include "engine/core/GameObject.h"

class MainLight : public engine::Component
{
public:
    /// The light on this object (any component the renderer uses as a light), or null.
    engine::Ref<engine::Component> _light;
    void Awake() override;
};
