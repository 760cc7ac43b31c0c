// Builders of the interface system's pool items ("UI_InfoPopUp", "UI_ConfirmMenu",
// "UI_GenericLoadingDisplay", "UI_InfoNotification", "UI_InfoNotificationMiddle", "UI_Cloud",
// "UI_BallSelector"): each is a prefab under "Prefabs/_UI/" carrying the components its users need.
// Registering adds them to the pool's asset list; it builds no instance itself (the pool does
// when it fills).
#pragma once

#include <span>
#include <string>
#include <vector>

class ObjectPool;

namespace engine
{
class GameObject;
}

/// Resource folder of the interface pool items.
inline constexpr const char* kUiPrefabFolder = "Prefabs/_UI/";

/// One pooled interface prefab: its name under kUiPrefabFolder and the function that builds it.
struct UiPrefabEntry
{
    const char* name;
    void (*build)(engine::GameObject&);
};
/// The resource paths of `entries`, in order.
std::vector<std::string> UiPrefabPathsOf(std::span<const UiPrefabEntry> entries);
/// Registers each of `entries` as a prefab and adds its path to `pool` (call before the pool's Init).
void RegisterUiPrefabEntries(ObjectPool& pool, std::span<const UiPrefabEntry> entries);

/// Registers the prefabs and adds their paths to `pool` (call before the pool's Init).
void RegisterUiPrefabs(ObjectPool& pool);
/// The resource paths RegisterUiPrefabs adds, in order.
std::vector<std::string> UiPrefabPaths();
