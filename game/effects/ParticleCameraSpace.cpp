/*
 * Ties the particle simulation to the main camera's transform. The camera is looked up on every
 * enable, so a reused effect follows the current one; without an effect or a camera the settings
 * stay untouched.
 */
#include "game/effects/ParticleCameraSpace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void ParticleCameraSpace::Awake() { ps = GetComponent<ParticleSystem>(); }

void ParticleCameraSpace::OnEnable()
{
    if (!ps)
    {
        ps = GetComponent<ParticleSystem>();
    }
    Camera* cam = Camera::main();
    if (!ps || cam == nullptr)
    {
        return;
    }
    ps->simulationSpace = SimulationSpace::Custom;
    ps->customSimulationSpace = &cam->GetTransform();
}
