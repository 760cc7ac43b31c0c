// A finish line's confetti: two effects that burst when any "Player"-tagged body passes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class ParticleSystem;
}

class FinishLineConfetti : public engine::Component
{
public:
    engine::Ref<engine::ParticleSystem> LeftFX;
    engine::Ref<engine::ParticleSystem> RightFX;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Stops both effects.
    void FinishBlock_onFinishLineCrossed();
};
