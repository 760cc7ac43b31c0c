// One drifting background cloud ("UI_Cloud" pool item): fades in to its alpha over 3 s, drifts
// right by moveX over its lifetime, fades out over 3 s and returns to the pool (real time).
// A cloud placed in a screen with isStaticInstantiation runs on its own static values.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

namespace engine::ui
{
class Image;
}

class UICloud : public engine::Component, public IResetToDefaults
{
public:
    /// Seconds of each fade.
    static constexpr float kFadeSeconds = 3.0f;

    /// The cloud's picture.
    engine::Ref<engine::ui::Image> cloud;
    /// Placed in a screen rather than spawned: runs on the static values below when enabled.
    bool isStaticInstantiation = false;
    float lifetimeStatic = 35.0f;
    float moveXStatic = 600.0f;
    float alphaStatic = 1.0f;

    /// Starts the fade-in, drift and fade-out; `alpha` may exceed 1 (bigger clouds are denser).
    void Init(float lifetime, float moveX, float alpha);

    void OnEnable() override;
    void OnDisable() override;
    void ResetToDefaults() override;
};
