// Opens interface screens by their pool item name, once: a screen already handed out and open is
// returned as it is instead of a second copy. Also lists every screen the pool can hand out (its
// "UI"-tagged items that open with a screen animator), for the debug menu and the screenshot run.
// It never closes anything.
#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace UIScreenOpener
{
/// The handed-out, active instance of the screen `itemName`, or null.
engine::GameObject* FindOpen(const std::string& itemName);
/// The open instance of `itemName`, or a fresh one from the pool (null for an unknown name, with
/// the pool's warning). `alreadyOpen` (optional) tells which of the two it was.
engine::GameObject* Open(const std::string& itemName, bool* alreadyOpen = nullptr);
/// Every screen the pool knows ("UI"-tagged items with a screen animator), by item name, sorted.
std::vector<std::string> ScreenNames();
} // namespace UIScreenOpener
