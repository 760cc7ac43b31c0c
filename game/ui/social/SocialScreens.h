// Builders of the games service's screens on the desktop: the leaderboard ("UI_Leaderboard") and
// the achievements list ("UI_Achievements"), in the shared look of the screens around play.
// Registering adds them to the pool's asset list and makes them the local games service's views
// for this run; it builds no instance itself (the pool does when it fills).
#pragma once

#include <string>
#include <vector>

class ObjectPool;

namespace SocialScreens
{
/// Pool item names of the two screens.
inline constexpr const char* kLeaderboard = "UI_Leaderboard";
inline constexpr const char* kAchievements = "UI_Achievements";

/// Registers the screens, adds their paths to `pool` (call before the pool's Init) and installs
/// them as the local games service's views.
void Register(ObjectPool& pool);
/// The resource paths Register adds, in order.
std::vector<std::string> Paths();
} // namespace SocialScreens
