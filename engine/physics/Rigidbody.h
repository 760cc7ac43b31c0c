// A rigid body component. A kinematic body follows its transform and only makes its colliders
// able to raise trigger callbacks; a dynamic body (the default) is simulated by the PhysicsWorld from the solid
// colliders on its object and writes its pose back to the transform after each step. Switching kinematic, gravity or
// mass applies at the next step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine
{

class PhysicsWorld;
struct PhysicsBody;

class Rigidbody final : public Component
{
public:
    ~Rigidbody() override;

    /// True when the body follows its transform and is not simulated.
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    /// Whether gravity pulls a dynamic body.
    bool GetUseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    /// Mass in kilograms (values below 0.0001 are raised to it).
    float GetMass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear velocity, world units per second (a dynamic body's current one).
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Angular velocity, radians per second about each world axis.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void MarkDirty();

    PhysicsBody* m_body = nullptr; ///< owned by the PhysicsWorld while simulated
    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
    float m_mass = 1.0f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
};

} // namespace engine
