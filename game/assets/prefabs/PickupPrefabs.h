// The pickups' objects, built in code: the pooled "CashPickup" and "GemPickup" the generators lay
// out, the same looks for the pickups and letters a level file places, and the floating "3DText".
// A pickup is a trigger ball on the triggers layer with a Pickup and a bobbing model.
#pragma once

#include "engine/core/Math.h"
#include "game/framework/PickupType.h"

namespace engine
{
class GameObject;
class Transform;
} // namespace engine
class ObjectPool;
class AlphabetPickup;
class Pickup;

namespace PickupPrefabs
{
inline constexpr const char* kCashPickupPath = "Prefabs/CashPickup";
inline constexpr const char* kGemPickupPath = "Prefabs/GemPickup";
/// The floating "+amount" text over a taken pickup.
inline constexpr const char* kText3DPath = "Prefabs/3DText";
/// Radius of a pickup's touch ball, world units.
inline constexpr float kTouchRadius = 0.55f;

/// Makes `root` a pickup of `type`: its trigger, its look and its Pickup (not yet initialised).
Pickup& Build(engine::GameObject& root, PickupType type);
/// A pickup of `type` worth `amount` placed at `pos` under `parent`, initialised.
Pickup& Place(engine::Transform& parent, PickupType type, int amount, engine::Vector3 pos, bool showText);
/// A floating letter `letter` of the bonus word at `pos` under `parent` (named by its letter), armed.
AlphabetPickup& PlaceLetter(engine::Transform& parent, char letter, engine::Vector3 pos);
/// Registers the pooled pickups and adds them to the pool.
void Register(ObjectPool& pool);
} // namespace PickupPrefabs
