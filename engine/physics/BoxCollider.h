// A box collider: an axis-aligned box in its object's local space (center and size), turned and
// scaled with the object. Registered with the physics world while active and enabled.
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

class BoxCollider final : public Collider
{
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    /// Centre of the box in local space.
    Vector3 GetCenter() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// Full size of the box along each local axis (negative components are taken as positive).
    Vector3 GetSize() const { return m_size; }
    void SetSize(const Vector3& size);

private:
    Vector3 m_center{0, 0, 0};
    Vector3 m_size{1, 1, 1};
};

} // namespace engine
