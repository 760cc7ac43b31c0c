/*
 * Builds planes with a normalised normal and intersects rays with them by solving Dot(normal,
 * origin + direction * t) + m_distance = 0 for t.
 */
#include "engine/physics/Plane.h"

#include <cmath>

namespace engine
{

Plane::Plane(const Vector3& normal, const Vector3& point)
    : m_normal(SafeNormalize(normal)), m_distance(-glm::dot(SafeNormalize(normal), point))
{
}

Plane::Plane(const Vector3& normal, float distance) : m_normal(SafeNormalize(normal)), m_distance(distance) {}

bool Plane::Raycast(const Ray& ray, float& distance) const
{
    const float denom = glm::dot(ray.direction, m_normal);
    // From (0,5,0) straight down onto y = 0, num is -5 and denom -1, so distance is 5.
    const float num = -glm::dot(ray.origin, m_normal) - m_distance;
    if (std::abs(denom) < Mathf::Epsilon)
    {
        distance = 0.0f;
        return false;
    }
    distance = num / denom;
    return distance > 0.0f;
}

} // namespace engine
