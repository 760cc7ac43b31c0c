// The run generator's pooled platforms, built in code and added to the pool's environment group:
// the start platform "PlatformClassic", straight and curved spline platforms, platforms marked for
// gates, pickup rows and obstacles, the finish, the multiplier step and the bonus platform.
#pragma once

#include <array>

class ObjectPool;

namespace EnvironmentPrefabs
{
/// Pool item names of the spline platforms a level map or the catalogue can name.
inline constexpr std::array<const char*, 7> kRunPlatforms = {
    "PlatformStraight", "PlatformCurveLeft", "PlatformCurveRight", "PlatformGates",
    "PlatformPickups",  "PlatformObstacle",  "PlatformFinish"};
/// Length of a run platform's main spline.
inline constexpr float kPlatformLength = 80.0f;
/// Registers every template (under "Prefabs/Environment/") and adds each to the pool.
void Register(ObjectPool& pool);
} // namespace EnvironmentPrefabs
