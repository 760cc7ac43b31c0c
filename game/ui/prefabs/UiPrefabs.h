// Builders of the interface system's pool items ("UI_InfoPopUp", "UI_ConfirmMenu",
// "UI_GenericLoadingDisplay", "UI_InfoNotification", "UI_InfoNotificationMiddle", "UI_Cloud",
// "UI_BallSelector"): each is a prefab under "Prefabs/_UI/" carrying the components its users need.
// Registering adds them to the pool's asset list; it builds no instance itself (the pool does
// when it fills).
#pragma once

#include <string>
#include <vector>

class ObjectPool;

/// Resource folder of the interface pool items.
inline constexpr const char* kUiPrefabFolder = "Prefabs/_UI/";

/// Registers the prefabs and adds their paths to `pool` (call before the pool's Init).
void RegisterUiPrefabs(ObjectPool& pool);
/// The resource paths RegisterUiPrefabs adds, in order.
std::vector<std::string> UiPrefabPaths();
