// The looks of the play effects, built in code: the pooled "KnockOutPuff", "DollarFX" (a green
// coin with its sign) and "GemFragments" (violet pieces on rigid bodies), the finish confetti on
// the rocket and the rocket's launch flame. Also the layer the fragments fall on.
#pragma once

class ObjectPool;

namespace engine
{
class GameObject;
class ParticleSystem;
} // namespace engine

namespace EffectPrefabs
{
inline constexpr const char* kKnockOutPuffPath = "Prefabs/KnockOutPuff";
inline constexpr const char* kDollarFXPath = "Prefabs/DollarFX";
inline constexpr const char* kGemFragmentsPath = "Prefabs/GemFragments";
/// Layer of the gem fragments: they land on platforms and meet nothing else.
inline constexpr int kEffectsLayer = 11;
/// Pieces in one gem burst.
inline constexpr int kGemPieces = 5;

/// Gives `rocket` (whose trigger the crowd enters) a FinishLineConfetti with its two bursts.
void AddFinishConfetti(engine::GameObject& rocket);
/// Adds the flame under `launchFX`: it plays with it and trails the rising rocket.
engine::ParticleSystem& AddLaunchFlame(engine::GameObject& launchFX);
/// Registers the pooled effects, adds them to the pool and sets the effects layer's collisions.
void Register(ObjectPool& pool);
} // namespace EffectPrefabs
