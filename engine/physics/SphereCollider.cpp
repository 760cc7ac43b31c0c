/*
 * Stores the sphere's local centre and radius, marking the shape dirty after every set.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine
{

void SphereCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius)
{
    m_radius = std::abs(radius);
    MarkShapeDirty();
}

} // namespace engine
