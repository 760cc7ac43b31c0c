// A capsule collider: centre, radius, total height (caps included) and the local axis it runs
// along (0 = X, 1 = Y, 2 = Z). Registered with the physics world while active and enabled.
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

class CapsuleCollider final : public Collider
{
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    /// Centre in local space.
    Vector3 GetCenter() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// Radius in local units.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);
    /// Total height, both caps included; a height below twice the radius makes a sphere.
    float GetHeight() const { return m_height; }
    void SetHeight(float height);
    /// Axis the capsule runs along: 0 = X, 1 = Y, 2 = Z (other values are logged and clamped).
    int GetDirection() const { return m_direction; }
    void SetDirection(int axis);

private:
    Vector3 m_center{0, 0, 0};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace engine
