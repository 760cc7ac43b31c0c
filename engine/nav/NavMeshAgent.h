// A navigation agent: walks its object to a destination over the world's navigation mesh. All
// agents are driven by the NavMeshWorld's one crowd (steering, avoidance of neighbours), which
// writes positions and rotations back to the transforms every frame. Moving the transform from
// game code warps the agent there. Disabling the agent takes it out of the crowd; enabling puts it
// back where its transform stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

/// How far ahead an agent looks to steer around neighbours it is about to meet (None: it only
/// keeps its distance from those beside it).
enum class ObstacleAvoidance
{
    None,
    Low,
    Medium,
    Good,
    High
};

class NavMeshAgent final : public Component
{
public:
    ~NavMeshAgent() override;

    /// Top speed, world units per second.
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    /// Acceleration, world units per second squared.
    float GetAcceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration);
    /// Turning speed when updateRotation is on, degrees per second.
    float GetAngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
    /// Radius used for avoidance, world units.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);
    /// Height, world units.
    float GetHeight() const { return m_height; }
    void SetHeight(float height);
    /// The agent stops this far from its destination, world units.
    float GetStoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance < 0 ? 0 : distance; }
    /// 0 (most important) .. 99: an agent steers round neighbours as important as it or more and
    /// leaves less important ones to make way.
    int GetAvoidancePriority() const { return m_avoidancePriority; }
    void SetAvoidancePriority(int priority);
    ObstacleAvoidance GetObstacleAvoidance() const { return m_avoidance; }
    void SetObstacleAvoidance(ObstacleAvoidance quality);
    /// Height of the transform above the agent's foot point on the mesh.
    float GetBaseOffset() const { return m_baseOffset; }
    void SetBaseOffset(float offset) { m_baseOffset = offset; }
    /// Whether the crowd writes the position (and the rotation) back to the transform.
    bool GetUpdatePosition() const { return m_updatePosition; }
    void SetUpdatePosition(bool update) { m_updatePosition = update; }
    bool GetUpdateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool update) { m_updateRotation = update; }

    /// Asks for a path to `target` (snapped to the mesh). False, with a log line, when the agent
    /// is not on a navigation mesh or no mesh lies near `target`.
    bool SetDestination(const Vector3& target);
    /// The destination last set (snapped), or the agent's position when there is none.
    Vector3 GetDestination() const;
    /// Stops (true) or resumes walking the current path; the path is kept.
    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped);
    /// Forgets the path; the agent slows to a halt.
    void ResetPath();
    /// Moves the agent to `position` (snapped to the mesh); false when no mesh lies near it.
    bool Warp(const Vector3& position);

    /// Current velocity, world units per second.
    Vector3 GetVelocity() const;
    /// Distance left along the path (0 with no path).
    float GetRemainingDistance() const;
    /// True while the agent has a destination.
    bool HasPath() const;
    /// True while the path is still being computed.
    bool PathPending() const;
    /// True when the agent stands on a navigation mesh.
    bool IsOnNavMesh() const { return m_crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    void ParamsChanged();

    float m_speed = 3.5f;
    float m_acceleration = 8.0f;
    float m_angularSpeed = 120.0f;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_stoppingDistance = 0.0f;
    float m_baseOffset = 0.0f;
    int m_avoidancePriority = 50;
    ObstacleAvoidance m_avoidance = ObstacleAvoidance::Low;
    bool m_updatePosition = true;
    bool m_updateRotation = true;

    // Crowd state, kept by NavMeshWorld.
    int m_crowdIndex = -1;       ///< slot in the crowd, -1 when not on a mesh
    std::size_t m_listIndex = 0; ///< slot in the world's agent list
    bool m_registered = false;
    bool m_hasDestination = false;
    bool m_isStopped = false;
    bool m_arrived = false; ///< within stoppingDistance: held at zero speed
    bool m_warnedOffMesh = false;
    Vector3 m_destination{0, 0, 0};
    /// The crowd's velocity for it, copied whenever the crowd's changes (read here, not there).
    Vector3 m_velocity{0, 0, 0};
    std::uint64_t m_writtenVersion = 0;
    Transform* m_transform = nullptr; ///< its object's, set once registered (an object keeps its transform)
};

} // namespace engine
