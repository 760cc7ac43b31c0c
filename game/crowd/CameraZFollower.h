// Keeps a background object at a fixed depth from a camera and follows the camera sideways by a
// percentage less (xVariation), so a backdrop stays in view as the camera moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class Camera;
}

class CameraZFollower : public engine::Component
{
public:
    /// The camera followed (the main camera when not set).
    engine::Ref<engine::Camera> followCam;
    /// Percent of the camera's sideways motion left out (0: keep its own x).
    float xVariation = 0.0f;
    /// This object's depth minus the camera's, taken when it starts.
    float defDistance = 0.0f;

    void Start() override;
    void Update() override;
};
