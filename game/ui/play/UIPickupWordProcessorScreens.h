// The bonus word's two interface pool items, built in code: the panel "UI_PickupWord" (the word,
// the reward bar with its amount, the tap hint and the gems gained) and the banner
// "UI_PickupWordBasic" shown at the top of the screen while a level is played.
#pragma once

#include <string>
#include <vector>

class ObjectPool;

namespace PickupWordScreens
{
inline constexpr const char* kPanelName = "UI_PickupWord";
inline constexpr const char* kBannerName = "UI_PickupWordBasic";
/// The pool paths of both items.
std::vector<std::string> Paths();
/// Registers both items and adds them to the pool.
void Register(ObjectPool& pool);
} // namespace PickupWordScreens
