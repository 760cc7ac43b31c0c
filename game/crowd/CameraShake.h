// A horizontal jitter of the camera that dies away over the given time. Nothing in play calls it;
// it is kept for effects that want a jolt.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraShake : public engine::Component
{
public:
    float shakeDuration = 0.0f; ///< seconds left
    float shakeDamper = 1.0f;   ///< 1 at the start of a shake, eased to 0
    bool isShake = false;
    engine::Vector3 shakeVec{0.0f};

    /// Shakes for `time` seconds.
    void ShakeCam(float time);
    /// The offset of one frame: 0.048 × clamp(cos(30 t) × 180/π × 0.5, −25, 25) × damper.
    static float OffsetAt(double gameTime, float damper);

private:
    engine::Routine ShakeRoutine();
};
