// The boxes the physics world's broadphase gets for collider proxies: what each box takes from the
// proxy's shape and collider (kept in the proxy when the shape is built), the box of a pose
// computed as the shape itself computes it, and the collision world's bounds pass that hands the
// broadphase those boxes in the world's own order instead of asking every shape again.
#include "detail/LayeredBroadphase.h"
#include "detail/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h> // gContactBreakingThreshold
#include <LinearMath/btAabbUtil2.h>

namespace engine
{

using namespace physics_detail;

void physics_detail::KeepBoundsOf(PhysicsProxy& p)
{
    using Kind = PhysicsProxy::BoundsKind;
    const btCollisionShape* shape = p.shape.get();
    p.boundsKind = Kind::Shape;
    switch (shape->getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        p.boundsKind = Kind::Sphere;
        p.margin = shape->getMargin();
        break;
    case BOX_SHAPE_PROXYTYPE:
    {
        const auto* box = static_cast<const btBoxShape*>(shape);
        p.boundsKind = Kind::Extents;
        p.halfExtents = box->getHalfExtentsWithoutMargin();
        p.margin = box->getMargin();
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        // The capsule's own box: its radius every way, radius and half height along its axis.
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btScalar r = capsule->getRadius();
        p.boundsKind = Kind::Extents;
        p.halfExtents = btVector3(r, r, r);
        p.halfExtents[capsule->getUpAxis()] = r + capsule->getHalfHeight();
        p.margin = 0;
        break;
    }
    default: break;
    }
}

void physics_detail::ComputeBounds(PhysicsProxy& p, const btTransform& pose)
{
    using Kind = PhysicsProxy::BoundsKind;
    switch (p.boundsKind)
    {
    case Kind::Extents: btTransformAabb(p.halfExtents, p.margin, pose, p.boxMin, p.boxMax); break;
    case Kind::Sphere:
    {
        const btVector3 extent(p.margin, p.margin, p.margin);
        p.boxMin = pose.getOrigin() - extent;
        p.boxMax = pose.getOrigin() + extent;
        break;
    }
    case Kind::Shape: p.shape->getAabb(pose, p.boxMin, p.boxMax); break;
    }
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    p.boxMin -= threshold;
    p.boxMax += threshold;
}

void CollisionWorld::updateAabbs()
{
    // Every active object in the world's order, as the library's own pass: a collider proxy's box
    // is the one the sync computed for its current pose; anything else asks its shape. The walk
    // reads the proxies through the slots, not the objects, and asks for what it reads a few
    // objects ahead: the proxy's box, then the broadphase proxy and its tree leaf.
    const btCollisionObjectArray& objects = getCollisionObjectArray();
    const std::size_t count = static_cast<std::size_t>(objects.size());
    m_slots.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (btCollisionObject* o = objects[static_cast<int>(i)]; m_slots[i].object != o)
        {
            m_slots[i] = {o, ProxyOf(o)};
        }
    }
    auto& broadphase = static_cast<LayeredBroadphase&>(*getBroadphase());
    constexpr std::size_t kBoxAhead = 16, kHandleAhead = 10, kLeafAhead = 5;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i + kBoxAhead < count)
        {
            if (const PhysicsProxy* ahead = m_slots[i + kBoxAhead].proxy)
            {
                __builtin_prefetch(&ahead->boxMin);
            }
        }
        if (i + kHandleAhead < count)
        {
            if (const PhysicsProxy* ahead = m_slots[i + kHandleAhead].proxy; ahead && ahead->handle)
            {
                __builtin_prefetch(ahead->handle, 1);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead->handle) + 64, 1);
            }
        }
        if (i + kLeafAhead < count)
        {
            if (const PhysicsProxy* ahead = m_slots[i + kLeafAhead].proxy; ahead && ahead->handle)
            {
                __builtin_prefetch(static_cast<const LayeredProxy*>(ahead->handle)->leaf);
            }
        }
        const Slot& slot = m_slots[i];
        if (const PhysicsProxy* p = slot.proxy)
        {
            // Collider proxies are static objects: only the world puts them to sleep or wakes them.
            if (m_forceUpdateAllAabbs || !p->asleep)
            {
                broadphase.setAabb(p->handle, p->boxMin, p->boxMax, getDispatcher());
            }
        }
        else if (m_forceUpdateAllAabbs || slot.object->isActive())
        {
            updateSingleAabb(slot.object);
        }
    }
}

void CollisionWorld::ForgetSlotsOf(const btCollisionObject* collisionObject)
{
    const std::size_t place = static_cast<std::size_t>(collisionObject->getWorldArrayIndex());
    const std::size_t last = static_cast<std::size_t>(getCollisionObjectArray().size()) - 1;
    for (const std::size_t i : {place, last})
    {
        if (i < m_slots.size())
        {
            m_slots[i] = {};
        }
    }
}

void CollisionWorld::removeCollisionObject(btCollisionObject* collisionObject)
{
    ForgetSlotsOf(collisionObject);
    btDiscreteDynamicsWorld::removeCollisionObject(collisionObject);
}

void CollisionWorld::removeRigidBody(btRigidBody* body)
{
    ForgetSlotsOf(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

} // namespace engine
