// Makes the particle effect on its object live in the main camera's space when enabled, so its
// particles travel with the view (confetti that stays on screen while the camera glides).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class ParticleSystem;
} // namespace engine

class ParticleCameraSpace : public engine::Component
{
public:
    /// The effect on the same object (found when the object is made).
    engine::Ref<engine::ParticleSystem> ps;

    void Awake() override;
    void OnEnable() override;
};
