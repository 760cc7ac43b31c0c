/*
 * Shakes by letting a tween ease the strength to 0 while a routine counts the time down and sets
 * the x offset each frame.
 */
#include "game/crowd/CameraShake.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "game/framework/QAV_Utilities.h"

#include <algorithm>
#include <cmath>

using namespace engine;

float CameraShake::OffsetAt(double gameTime, float damper)
{
    // The cosine term reaches 28.6 before the clamp, so its peaks are cut flat. With cosine 0.5
    // and damper 0.5 the offset is 14.3 × 0.5 × 0.048 = 0.34.
    const float c = std::clamp(static_cast<float>(std::cos(30.0 * gameTime)) * Mathf::Rad2Deg * 0.5f, -25.0f, 25.0f);
    return QAV_Utilities::GetLinearlyInterpolatedYForX(c * damper, -25.0f, -1.2f, 25.0f, 1.2f, false);
}

void CameraShake::ShakeCam(float time)
{
    shakeDuration = time;
    isShake = true;
    shakeDamper = 1.0f;
    Tweens::Value(1.0f, 0.0f, time, [this](float v) { shakeDamper = v; }).SetEase(Ease::OutSine).SetTarget(this);
    StartRoutine(ShakeRoutine());
}

Routine CameraShake::ShakeRoutine()
{
    // Taken once, so offsets do not add up; y and z are read anew to keep other movement.
    const float startX = GetTransform().GetLocalPosition().x;
    while (isShake)
    {
        if (shakeDuration > 0.0f)
        {
            const float offset = OffsetAt(Time::GameTime(), shakeDamper);
            shakeDuration -= Time::DeltaTime();
            Vector3 p = GetTransform().GetLocalPosition();
            GetTransform().SetLocalPosition({startX + offset, p.y, p.z});
        }
        else
        {
            isShake = false;
            shakeDuration = 0.0f;
        }
        co_await NextFrame{};
    }
}
