// The physics queries game code calls: ray casts against every registered collider, gravity and
// which layers collide. Everything forwards to the installed PhysicsWorld; without one, ray casts
// log one warning and hit nothing.
#pragma once

#include "engine/core/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace engine
{

namespace Physics
{
/// Every layer except "Ignore Raycast" (layer 2): the mask ray casts use when none is given.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Casts a ray from `origin` along `direction` (need not be unit length) up to `maxDistance`
/// against colliders on layers in `layerMask`. On a hit fills `hit` with the nearest one.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
/// Same, from a Ray.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask layerMask = LayerMask(kDefaultRaycastLayers),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
/// Every collider the ray meets, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   LayerMask layerMask = LayerMask(kDefaultRaycastLayers),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

/// Gravity applied to dynamic bodies, world units per second squared (default (0, -9.81, 0)).
Vector3 Gravity();
/// Changes gravity (applies at the next step).
void SetGravity(const Vector3& g);

/// Stops (or restores) trigger contacts and collisions between two layers.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
/// True when contacts between the two layers are ignored.
bool GetIgnoreLayerCollision(int layerA, int layerB);
} // namespace Physics

} // namespace engine
