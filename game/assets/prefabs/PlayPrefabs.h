// The pooled objects of a level's play, built in code and registered with the pool: "Player" (the
// path drawing), "PlayerCharacter" and its "Stickman" model, the drawn road "SplinePath", the
// rocket "Rocket" and the "Gate". Also the physics layers of play and which of them never meet.
#pragma once

class ObjectPool;

namespace PlayPrefabs
{
/// Layer of platforms (what the finger's rays hit).
inline constexpr int kEnvironmentLayer = 8;
/// Layer of the crowd's bodies.
inline constexpr int kCharactersLayer = 9;
/// Layer of gates, obstacles and the rocket's trigger.
inline constexpr int kTriggersLayer = 10;

inline constexpr const char* kPlayerPath = "Prefabs/Player";
inline constexpr const char* kCharacterPath = "Prefabs/PlayerCharacter";
inline constexpr const char* kStickmanPath = "Prefabs/Stickman";
inline constexpr const char* kSplinePathPath = "Prefabs/SplinePath";
inline constexpr const char* kRocketPath = "Prefabs/Rocket";
inline constexpr const char* kGatePath = "Prefabs/Gate";

/// Names the layers and keeps characters from touching each other or the platforms.
void ConfigureLayers();
/// Registers every prefab above and adds each to the pool.
void Register(ObjectPool& pool);
} // namespace PlayPrefabs
