// Scene-wide look settings the renderer reads every frame: ambient light (a sky and a ground
// tint), the sky gradient behind Skybox cameras, and distance fog. Plain values; scenes set
// them when they are built. No graphics API here.
#pragma once

#include "engine/core/Math.h"

namespace engine
{

struct RenderSettingsData
{
    Color ambientSky{0.62f, 0.70f, 0.85f, 1.0f};    ///< ambient from above
    Color ambientGround{0.42f, 0.38f, 0.36f, 1.0f}; ///< ambient from below
    Color skyTop{0.33f, 0.62f, 0.98f, 1.0f};        ///< sky gradient, top of the picture
    Color skyHorizon{0.80f, 0.93f, 1.0f, 1.0f};     ///< sky gradient, bottom of the picture
    bool fog = false;
    Color fogColor{0.80f, 0.93f, 1.0f, 1.0f};
    float fogStart = 60.0f; ///< world units from the camera
    float fogEnd = 160.0f;
};

namespace RenderSettings
{
/// The settings in use (edit in place).
RenderSettingsData& Get();
/// Back to the defaults.
void Reset();
} // namespace RenderSettings

} // namespace engine
