// Plays the particle effect on its object a set time after the object is enabled; disabling the
// object first cancels the wait, so the effect never starts late on an object that has gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class ParticleSystem;
} // namespace engine

class ParticlePlayTimed : public engine::Component
{
public:
    /// Seconds from enabling to playing (set on the template).
    float delay = 0.0f;
    /// The effect on the same object (found when the object is made).
    engine::Ref<engine::ParticleSystem> fx;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Plays the effect at once (with its children).
    void PlayFX();
};
