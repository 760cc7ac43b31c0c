/*
 * Records the depth gap to the camera at start and restores it each frame, leaving its own height
 * alone.
 */
#include "game/crowd/CameraZFollower.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void CameraZFollower::Start()
{
    if (!followCam)
    {
        followCam = Camera::main();
    }
    if (followCam)
    {
        defDistance = GetTransform().GetPosition().z - followCam->GetTransform().GetPosition().z;
    }
}

void CameraZFollower::Update()
{
    if (!followCam)
    {
        return;
    }
    const Vector3 camPos = followCam->GetTransform().GetPosition();
    const Vector3 own = GetTransform().GetPosition();
    // With xVariation 20 and the camera at x = 10 this gives 8.
    const float x = xVariation > 0.0f ? camPos.x * (100.0f - xVariation) / 100.0f : own.x;
    GetTransform().SetPosition({x, own.y, camPos.z + defDistance});
}
