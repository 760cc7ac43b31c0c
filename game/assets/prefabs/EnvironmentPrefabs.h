// The run generator's pooled platforms, built in code and added to the pool's environment group:
// the start platform "PlatformClassic", straight and curved spline platforms, platforms marked for
// gates, pickup rows and obstacles, the finish, the multiplier step and the bonus platform. Also
// one colour material per water theme under "Materials/ThemeColors" (in theme order), and the
// two sky clouds "Cloud_1" and "Cloud_2" (misc group).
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
