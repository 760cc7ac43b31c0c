/*
 * Each enable schedules one play of the effect, and disabling kills it through the shared tween
 * target. The delayed call holds a plain pointer to this component, so that cancelling must stay
 * paired with the scheduling.
 */
#include "game/effects/ParticlePlayTimed.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenService.h"

using namespace engine;

void ParticlePlayTimed::Awake() { fx = GetComponent<ParticleSystem>(); }

void ParticlePlayTimed::OnEnable()
{
    if (!fx)
    {
        fx = GetComponent<ParticleSystem>();
    }
    Tweens::DelayedCall(delay, [this] { PlayFX(); }).SetTarget(this);
}

void ParticlePlayTimed::OnDisable() { Tweens::KillTweensOf(this); }

void ParticlePlayTimed::PlayFX()
{
    if (fx)
    {
        fx->Play(true);
    }
}
