// Exact overlap of the primitive shapes trigger pairs are made of (spheres, boxes, capsules), in
// world space. A shape is described as the collision library sees it: a core (a point, a box or
// a segment) grown by a radius, so a box with a collision margin has rounded edges.
#pragma once

#include "engine/core/Math.h"

namespace engine
{

struct OverlapPrimitive
{
    enum class Kind
    {
        Sphere,
        Box,
        Capsule
    };
    Kind kind = Kind::Sphere;
    Vector3 center{0, 0, 0};
    /// World directions of the shape's local x, y and z axes (unit length).
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    /// Box: half extents of the core box (without the radius).
    Vector3 coreHalf{0, 0, 0};
    /// Sphere or capsule radius; a box's collision margin.
    float radius = 0.0f;
    /// Capsule: half length of the core segment, along axes[axis].
    float halfHeight = 0.0f;
    int axis = 1;
};

/// Decides whether `a` and `b` touch (distance ≤ 0) for sphere–sphere, sphere–box, sphere–capsule
/// and capsule–capsule pairs, and returns true with `touching` set. Returns false, leaving
/// `touching` alone, for the pairs it does not decide (box–box, box–capsule).
bool PrimitivesTouch(const OverlapPrimitive& a, const OverlapPrimitive& b, bool& touching);

} // namespace engine
