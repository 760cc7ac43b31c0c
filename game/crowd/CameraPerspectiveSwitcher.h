// A developer's toggle on the desktop: the space key blends the main camera's projection between
// orthographic and perspective over one second (element-wise matrix interpolation).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraPerspectiveSwitcher : public engine::Component
{
public:
    engine::Matrix4 ortho{1.0f};
    engine::Matrix4 perspective{1.0f};
    float fov = 70.0f;
    float near = 1.0f;
    float far = 150.0f;
    float orthographicSize = 4.0f;
    float aspect = 1.0f;
    bool orthoOn = false;

    void Start() override;
    void Update() override;
    /// Blends the main camera's projection from its current matrix to `to` over `seconds`.
    void BlendToMatrix(const engine::Matrix4& to, float seconds);

private:
    engine::Routine Blend(engine::Matrix4 from, engine::Matrix4 to, float seconds);
    engine::RoutineHandle m_blend;
};
