/*
 * Keeps a rigid body's settings and passes changes to the current PhysicsWorld, if there is one.
 * Mass, gravity and kinematic changes only mark the body dirty for the world to pick up later,
 * while velocities go straight to the simulated body when m_body is set. Enabling registers the
 * component with the world; disabling or destroying it takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine
{

Rigidbody::~Rigidbody()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->RemoveRigidbody(*this);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (kinematic != m_isKinematic)
    {
        m_isKinematic = kinematic;
        MarkDirty();
    }
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity != m_useGravity)
    {
        m_useGravity = useGravity;
        MarkDirty();
    }
}

void Rigidbody::SetMass(float mass)
{
    // Zero and negative masses become 0.0001, so the stored mass stays above zero for them.
    m_mass = std::max(mass, 0.0001f);
    MarkDirty();
}

Vector3 Rigidbody::GetVelocity() const
{
    // Without a world or a simulated body, the last value set is returned. The flag picks linear
    // (false) or angular (true) velocity.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && m_body)
    {
        return world->BodyVelocity(*this, false);
    }
    return m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    // Stored first, so a velocity set before the body exists is not lost.
    m_velocity = velocity;
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && m_body)
    {
        world->SetBodyVelocity(*this, velocity, false);
    }
}

Vector3 Rigidbody::GetAngularVelocity() const
{
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && m_body)
    {
        return world->BodyVelocity(*this, true);
    }
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity)
{
    m_angularVelocity = velocity;
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && m_body)
    {
        world->SetBodyVelocity(*this, velocity, true);
    }
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->AddRigidbody(*this);
    }
}

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->RemoveRigidbody(*this);
    }
}

void Rigidbody::MarkDirty()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->MarkRigidbodyDirty(*this);
    }
}

} // namespace engine
