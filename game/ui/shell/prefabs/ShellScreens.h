// Builders of the pool items of the screens around play: settings ("UI_SettingsMenu"), the debug
// menu ("UI_CheatMenu"), offline earnings ("UI_OfflineGemsMenu") and reward
// ("UI_OfflineGemsRewardMenu"), the tutorial clip ("UI_Tutorial"), a tap-to-continue tutorial step
// ("UI_TutorialHelper") and the drawing hint ("UI_ControlHint"). Registering adds them to the
// pool's asset list; it builds no instance itself (the pool does when it fills).
#pragma once

#include <string>
#include <vector>

class ObjectPool;

/// Registers the screens and adds their paths to `pool` (call before the pool's Init).
void RegisterShellScreens(ObjectPool& pool);
/// The resource paths RegisterShellScreens adds, in order.
std::vector<std::string> ShellScreenPaths();
