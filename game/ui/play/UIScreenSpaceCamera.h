// Binds the canvas on its object to a camera: the main camera while the scene has fewer than three
// cameras, else the first camera tagged "SecondaryCam" (unchanged when there is none). The canvas
// stands 2 units in front of it.
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class Canvas;
}

class UIScreenSpaceCamera : public engine::Component
{
public:
    /// World units between the camera and the canvas.
    static constexpr float kPlaneDistance = 2.0f;
    /// Cameras from which on the secondary camera is used.
    static constexpr int kSecondaryFromCameraCount = 3;

    engine::Ref<engine::ui::Canvas> canvas;

    void Awake() override;
    void OnEnable() override { Bind(); }
    void Start() override { Bind(); }

private:
    void Bind();
};
