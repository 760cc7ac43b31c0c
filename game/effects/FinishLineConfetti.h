// A finish line's confetti: two effects (left and right) that burst when a "Player"-tagged body
// enters the trigger on its object, and stop when the object is enabled again.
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
