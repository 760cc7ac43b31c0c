// Keeps a reference to the light on its own object when it wakes up (the scene's main light).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

class MainLight : public engine::Component
{
public:
    /// The light on this object, or null.
    engine::Ref<engine::Light> _light;
    void Awake() override;
};
