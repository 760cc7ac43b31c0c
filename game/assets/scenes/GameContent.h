// Registers the game's scenes ("SplashScreen", "MainLevel", "SkinSelector") and its prefabs with
// the running engine. Scenes and prefabs are builder functions: this is the game's scene data.
#pragma once

namespace GameContent
{
/// Registers every scene and prefab; call once after the engine is created.
void RegisterAll();
/// Registers the three scenes.
void RegisterScenes();
/// Registers the prefabs the start-up and the loader need ("Prefabs/_UI/UI_LoadingCanvas").
void RegisterPrefabs();
} // namespace GameContent
