// Builders of the play screens' pool items: the main menu ("UI_MainMenu", with the upgrade
// buttons), the in-game display ("UI_MainGame"), the score screen ("UI_ScoreCoins") and the retry
// screen ("UI_GameOver"), laid out for a phone held upright. Registering adds them to the pool's
// asset list; it builds no instance itself (the pool does when it fills).
#pragma once

#include <string>
#include <vector>

class ObjectPool;

/// Registers the play screens and adds their paths to `pool` (call before the pool's Init).
void RegisterPlayScreens(ObjectPool& pool);
/// The resource paths RegisterPlayScreens adds, in order.
std::vector<std::string> PlayScreenPaths();
