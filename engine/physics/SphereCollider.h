// A sphere collider: centre and radius in its object's local space; the radius scales with the
// largest axis of the object's scale. Registered with the physics world while active and enabled.
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

class SphereCollider final : public Collider
{
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    /// Centre in local space.
    Vector3 GetCenter() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// Radius in local units (negative is taken as positive).
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);

private:
    Vector3 m_center{0, 0, 0};
    float m_radius = 0.5f;
};

} // namespace engine
