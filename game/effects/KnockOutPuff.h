// The puff where a character is knocked out: while enabled, KnockOutPuffs follows the crowd's
// knock-outs and takes a pooled "KnockOutPuff" (a short burst of white smoke, played by its
// ParticlePlayTimed when enabled) to each one's place; the puff returns itself to the pool once
// its particles have died.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

/// Sits on a manager object; spawns the puffs.
class KnockOutPuffs : public engine::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Sets a puff off at `pos`; null when the pool has none.
    static engine::GameObject* Spawn(engine::Vector3 pos);

private:
    engine::SubscriptionId m_hit = 0;
};

/// On the pooled puff: clears what is left of an earlier burst and goes back when it has faded.
class KnockOutPuff : public engine::Component
{
public:
    /// Seconds from the burst to the return to the pool (the particles' longest life).
    static constexpr float kLifeSeconds = 0.8f;
    void OnEnable() override;
    void OnDisable() override;
};
