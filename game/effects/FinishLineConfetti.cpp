/*
 * Plays the confetti effects when a Player-tagged body enters the trigger and stops them on
 * enabling, skipping whichever side is unset.
 */
#include "game/effects/FinishLineConfetti.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/framework/GameTags.h"

void FinishLineConfetti::OnEnable() { FinishBlock_onFinishLineCrossed(); }

void FinishLineConfetti::FinishBlock_onFinishLineCrossed()
{
    if (LeftFX)
    {
        LeftFX->Stop(true);
    }
    if (RightFX)
    {
        RightFX->Stop(true);
    }
}

void FinishLineConfetti::OnTriggerEnter(engine::Collider& other)
{
    // No flag remembers an earlier entry, so another Player body plays both again.
    if (!other.CompareTag(Tags::GetTagFor(GameTags::Player)))
    {
        return;
    }
    if (LeftFX)
    {
        LeftFX->Play(true);
    }
    if (RightFX)
    {
        RightFX->Play(true);
    }
}
