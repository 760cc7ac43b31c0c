/*
 * Stores the capsule's local measurements, forcing radius and height non-negative and the axis
 * into range, and marks the shape dirty after each change.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void CapsuleCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_radius = std::abs(radius);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = std::abs(height);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis)
{
    if (axis < 0 || axis > 2)
    {
        Log::Warning("CapsuleCollider '" + GetGameObject().GetName() + "': direction " + std::to_string(axis) +
                     " is not 0, 1 or 2; clamped");
    }
    // Keeps m_direction a valid axis index: 5 becomes 2 and -1 becomes 0.
    m_direction = std::clamp(axis, 0, 2);
    MarkShapeDirty();
}

} // namespace engine
