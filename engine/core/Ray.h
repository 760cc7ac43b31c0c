// A ray: an origin and a unit direction, in world space. Made by cameras from screen points and
// handed to physics ray casts and plane intersections; a plain value that owns nothing.
#pragma once

#include "engine/core/Math.h"

namespace engine
{

struct Ray
{
    Vector3 origin{0, 0, 0};    ///< start point, world units
    Vector3 direction{0, 0, 1}; ///< unit direction (normalised by the constructor)

    Ray() = default;
    /// A ray from `o` towards `d` (normalised; a zero `d` keeps +Z).
    Ray(const Vector3& o, const Vector3& d)
        : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : Vec3::Forward)
    {
    }
    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
