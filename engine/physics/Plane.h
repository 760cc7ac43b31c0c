// An infinite plane (normal and distance from the origin) with ray intersection. Plain maths;
// nothing here knows the physics world.
#pragma once

#include "engine/core/Ray.h"

namespace engine
{

class Plane
{
public:
    /// The plane through `point` with normal `normal` (normalised).
    Plane(const Vector3& normal, const Vector3& point);
    /// The plane with normal `normal` at signed distance `distance` from the origin along -normal
    /// (so that Dot(normal, p) + distance == 0 on the plane).
    Plane(const Vector3& normal, float distance);

    /// Unit normal.
    Vector3 Normal() const { return m_normal; }
    /// Signed distance term: Dot(normal, p) + Distance() == 0 on the plane.
    float Distance() const { return m_distance; }
    /// Signed distance of `p` from the plane (positive on the normal's side).
    float GetDistanceToPoint(const Vector3& p) const { return glm::dot(m_normal, p) + m_distance; }
    /// True when `p` lies on the normal's side.
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    /// Intersects the ray with the plane. On a hit returns true and sets `distance` along the ray.
    /// A ray parallel to the plane returns false with distance 0; a plane behind the ray returns
    /// false with the (negative) distance.
    bool Raycast(const Ray& ray, float& distance) const;

private:
    Vector3 m_normal;
    float m_distance;
};

} // namespace engine
