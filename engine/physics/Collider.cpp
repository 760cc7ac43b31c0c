/*
 * Ties a collider's registration with the current physics world to enabling and disabling, and
 * passes on shape changes while it is registered; with no world installed, these steps do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{

Collider::~Collider()
{
    // A proxy still set here means the world has this collider registered, so it must be removed
    // before its memory goes.
    if (m_proxy)
    {
        if (PhysicsWorld* world = PhysicsWorld::Current())
        {
            world->RemoveCollider(*this);
        }
    }
}

void Collider::SetIsTrigger(bool trigger)
{
    if (trigger != m_isTrigger)
    {
        m_isTrigger = trigger;
        MarkShapeDirty();
    }
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
    {
        world->RemoveCollider(*this);
    }
}

void Collider::MarkShapeDirty()
{
    // Before registration there is no proxy to mark; the new values simply stay in the members.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && m_proxy)
    {
        world->MarkColliderDirty(*this);
    }
}

} // namespace engine
