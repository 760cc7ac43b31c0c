// Builders of the skin screens' pool items: the skin grid ("UI_CharacterSelector") with its cells
// ("UI_InGameItem"), the skin browser with the skin counter ("UI_SkinBrowser"), and the unlock
// announcement ("UI_ItemSuggestMenu") with its icons ("UI_SuggestedItem"), in the look of the
// other screens. Registering adds them to the pool's asset list; it builds no instance itself.
#pragma once

#include <string>
#include <vector>

class ObjectPool;

/// Registers the skin screens and adds their paths to `pool` (call before the pool's Init).
void RegisterSkinScreens(ObjectPool& pool);
/// The resource paths RegisterSkinScreens adds, in order.
std::vector<std::string> SkinScreenPaths();
