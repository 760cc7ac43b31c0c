// The value types of splines: a control point and one evaluated sample. Plain data; the Spline
// component owns the points and produces the samples.
#pragma once

#include "engine/core/Math.h"

namespace engine
{

/// Where a spline's points are expressed.
enum class SplineSpace
{
    World, ///< world positions
    Local  ///< positions in the spline object's local space (they move with it)
};

/// How the curve passes through its points.
enum class SplineType
{
    CatmullRom, ///< through every point, tangents from the neighbours (the default)
    Bezier,     ///< cubic segments through every point, shaped by each point's two tangent handles
    Linear      ///< straight segments
};

struct SplinePoint
{
    Vector3 position{0, 0, 0};
    Vector3 tangent{0, 0, 0};  ///< incoming Bezier handle, a position (same space as `position`)
    Vector3 tangent2{0, 0, 0}; ///< outgoing Bezier handle, a position
    Vector3 normal{0, 1, 0};   ///< the curve's up direction at this point
    float size = 1.0f;         ///< width at this point (spline meshes take it as their width)

    SplinePoint() = default;
    /// A point at `p` with its handles on it, up normal and size 1.
    explicit SplinePoint(const Vector3& p) : position(p), tangent(p), tangent2(p) {}
};

struct SplineSample
{
    Vector3 position{0, 0, 0};       ///< world position
    Vector3 forward{0, 0, 1};        ///< unit direction of travel
    Vector3 up{0, 1, 0};             ///< unit normal, square to forward
    Vector3 right{1, 0, 0};          ///< unit, cross(up, forward)
    Quaternion rotation{1, 0, 0, 0}; ///< turns +Z to forward and +Y to up
    float size = 1.0f;               ///< interpolated point size
    double percent = 0.0;            ///< where on the spline, 0..1
};

} // namespace engine
