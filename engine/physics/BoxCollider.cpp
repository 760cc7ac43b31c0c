/*
 * Stores the box's local centre and non-negative size, and marks the shape dirty on each change.
 */
#include "engine/physics/BoxCollider.h"

namespace engine
{

void BoxCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& size)
{
    m_size = glm::abs(size);
    MarkShapeDirty();
}

} // namespace engine
