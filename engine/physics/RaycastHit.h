// What a ray cast reports: the collider hit, the point, the surface normal and the distance.
// A plain value; the collider pointer is valid for the current frame only (keep a Ref across frames).
#pragma once

#include "engine/core/Math.h"

namespace engine
{

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    Collider* collider = nullptr; ///< the collider hit
    Vector3 point{0, 0, 0};       ///< world position of the hit
    Vector3 normal{0, 0, 0};      ///< surface normal at the hit, unit length
    float distance = 0.0f;        ///< from the ray's origin to the point, world units

    /// The transform of the collider's object (null when nothing was hit).
    Transform* GetTransform() const;
    /// The rigid body attached to the collider, or null.
    Rigidbody* GetRigidbody() const;
};

/// Whether a query hits trigger colliders.
enum class QueryTriggerInteraction
{
    Collide, ///< triggers are hit (the default)
    Ignore   ///< triggers are passed through
};

} // namespace engine
