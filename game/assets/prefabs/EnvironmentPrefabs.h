// The run generator's pooled platforms, built in code (environment pool group): the start
// "PlatformClassic", straight and curved spline platforms, one with two gates, one with two rows of
// cash pickups, one for obstacles, the finish, the multiplier step and the bonus platform; one colour
// material per water theme under "Materials/ThemeColors"; the sky clouds "Cloud_1", "Cloud_2" (misc).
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
/// One material per theme of the installed theme set (the built-in set when none is installed):
/// its water colour as "_Color", its deep colour as "_DeepColor", named "NN_<theme name>".
void RegisterThemeMaterials();
/// Registers the theme materials and every template (under "Prefabs/Environment/"), and adds each
/// template to the pool.
void Register(ObjectPool& pool);
} // namespace EnvironmentPrefabs
