// The physics world's colliders and rigid bodies: a collider's proxy entering and leaving the
// Bullet world, a rigid body's simulated body built from its solid colliders, and the calls the
// Collider and Rigidbody components make when they are enabled, disabled, changed or pushed.
#include "detail/PhysicsWorldImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine
{

using namespace physics_detail;

// --- proxies ------------------------------------------------------------------------------------
void PhysicsWorld::Impl::Insert(PhysicsProxy& p)
{
    // Turns the proxy's collider into a static Bullet object in the world. The collider's current
    // settings are read into the proxy first, then the shape, the object and the box are built
    // from them, so a changed collider needs a new insert before queries and filters see the
    // change.
    Collider& c = *p.collider;
    p.isTrigger = c.IsTrigger();
    AttachTo(p, c.AttachedRigidbody());
    // True only when a non-kinematic rigid body already has its record in this world. The pair
    // filter then keeps this proxy away from simulated bodies, since a solid collider is
    // represented there by the body's compound.
    p.dynamicBody = p.rigidbody && !p.rigidbody->IsKinematic() && p.rigidbody->m_body;
    p.dirty = false;
    p.localCenter = LocalCenter(c);
    // With no shape, as for an invalid mesh, the proxy stays registered and attached to its rigid
    // body but gets no collision object, so nothing can hit it.
    if (!BuildShape(p))
    {
        return;
    }
    p.object = std::make_unique<btCollisionObject>(); // awake, as a new object is
    p.asleep = false;
    p.object->setCollisionShape(p.shape.get());
    p.object->setUserIndex(kColliderProxy);
    p.object->setUserPointer(&p);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.isTrigger)
    {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    p.object->setCollisionFlags(flags);
    p.object->setWorldTransform(PoseOf(p, *p.transform));
    // Needs the shape's kept bounds and the pose set just above. The world's bounds pass later
    // reads this box from the proxy instead of asking the shape.
    ComputeBounds(p, p.object->getWorldTransform());
    p.syncedVersion = p.transform->Version();
    AddToWorld(p);
    p.inWorld = true;
    Wake(p);
}

void PhysicsWorld::Impl::AttachTo(PhysicsProxy& p, Rigidbody* rb)
{
    // Keeps p.rigidbody and the proxiesOfBody lists in step: the proxy leaves the old body's list
    // before it joins the new one, and null just detaches it. The early return keeps a proxy from
    // being listed twice under the same body.
    if (p.rigidbody == rb)
    {
        return;
    }
    if (p.rigidbody)
    {
        auto named = proxiesOfBody.find(p.rigidbody);
        if (named != proxiesOfBody.end())
        {
            std::erase(named->second, &p);
            // Empty lists are erased, so a body has an entry only while some proxy names it.
            if (named->second.empty())
            {
                proxiesOfBody.erase(named);
            }
        }
    }
    p.rigidbody = rb;
    if (rb)
    {
        proxiesOfBody[rb].push_back(&p);
    }
}

void PhysicsWorld::Impl::AddToWorld(PhysicsProxy& p)
{
    world.addCollisionObject(p.object.get());
    p.handle = p.object->getBroadphaseHandle();
    // The downcast relies on the world's broadphase being the layered one, whose handles are
    // LayeredProxy objects.
    p.treeLayer = static_cast<const LayeredProxy*>(p.handle)->layer;
}

void PhysicsWorld::Impl::Extract(PhysicsProxy& p)
{
    // Undoes the world side of an insert and can be called on a proxy that never got an object.
    // The rigid body link is left alone; AttachTo handles that.
    if (p.inWorld)
    {
        world.removeCollisionObject(p.object.get());
        p.inWorld = false;
    }
    std::erase(awake, &p);
    p.handle = nullptr;
    // The object points at the shape and the shape at the mesh array, so they are freed in that
    // order.
    p.object.reset();
    p.shape.reset();
    p.meshArray.reset();
}

void PhysicsWorld::Impl::Wake(PhysicsProxy& p)
{
    // The flag guards the awake list: a proxy already awake is not pushed a second time.
    if (p.asleep)
    {
        p.object->forceActivationState(ACTIVE_TAG);
        p.asleep = false;
        awake.push_back(&p);
    }
}

void PhysicsWorld::Impl::MarkBodyDirtyFor(Rigidbody* rb)
{
    // Sets two flags: one on the body that needs rebuilding, and one on the world so that it knows
    // some body does. A null rigid body, or one without a record here, is ignored.
    if (rb && rb->m_body)
    {
        rb->m_body->dirty = true;
        bodiesDirty = true;
    }
}

// --- bodies -------------------------------------------------------------------------------------
void PhysicsWorld::Impl::BuildBody(PhysicsBody& b)
{
    // Rebuilds from scratch, so the old body must leave the world before its shapes are freed. A
    // kinematic rigid body stops after that and is left with no simulated body.
    DestroyBody(b);
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    if (rb.IsKinematic())
    {
        return;
    }
    const Transform& t = rb.GetTransform();
    const btTransform bodyPose(ToBt(t.GetRotation()), ToBt(t.GetPosition()));
    b.compound = std::make_unique<btCompoundShape>();
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>())
    {
        // Children include colliders that belong to a nested rigid body; comparing
        // AttachedRigidbody keeps those out of this compound.
        if (!c->IsActiveAndEnabled() || c->IsTrigger() || c->AttachedRigidbody() != &rb)
        {
            continue;
        }
        if (c->Shape() == ColliderShape::Mesh)
        {
            Log::Warning("Rigidbody '" + rb.GetGameObject().GetName() + "': a mesh collider cannot be simulated; '" +
                         c->GetGameObject().GetName() + "' is left out of the body");
            continue;
        }
        auto shape = MakeShape(*c, glm::abs(c->GetTransform().GetLossyScale()), nullptr);
        // Child poses are relative to the body, so the collider's world pose is taken back through
        // the inverse body pose. With no rotation, a body at x = 10 and a collider centre at x =
        // 12 give a child at x = 2.
        b.compound->addChildShape(bodyPose.inverse() * PoseOf(*c), shape.get());
        // The compound stores raw pointers to its children, so childShapes has to own them for as
        // long as the compound lives.
        b.childShapes.push_back(std::move(shape));
    }
    btCollisionShape* shape = b.compound.get();
    if (b.childShapes.empty())
    {
        // No solid collider: a point mass that falls but touches nothing.
        b.childShapes.push_back(std::make_unique<btSphereShape>(0.05f));
        shape = b.childShapes.back().get();
    }
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(rb.GetMass(), inertia);
    b.body =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(rb.GetMass(), nullptr, shape, inertia));
    b.body->setWorldTransform(bodyPose);
    b.body->setUserIndex(kBodyProxy);
    b.body->setUserPointer(&b);
    // Without this flag Bullet would give the body the world's gravity when it is added, and again
    // whenever the world's gravity is set. The body's own value is set below.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.childShapes.size() == 1 && shape != b.compound.get())
    {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // Bullet would otherwise put a slow body to sleep, and it would then ignore changes such as a
    // new velocity until something activated it.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.body.get());
    ++simulatedBodies;
    b.body->setGravity(rb.GetUseGravity() ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0));
    // The new Bullet body starts at rest, so the velocities kept in the component are put back
    // after each rebuild.
    b.body->setLinearVelocity(ToBt(rb.m_velocity));
    b.body->setAngularVelocity(ToBt(rb.m_angularVelocity));
    // Remembers which version of the transform this body was built from.
    b.writtenVersion = t.Version();
}

void PhysicsWorld::Impl::DestroyBody(PhysicsBody& b)
{
    // The world holds a raw pointer to the body, so it is removed before being freed. The counter
    // changes only if a body existed, which makes repeated calls harmless to the count.
    if (b.body)
    {
        world.removeRigidBody(b.body.get());
        --simulatedBodies;
    }
    b.body.reset();
    b.compound.reset();
    b.childShapes.clear();
}

// --- the components' calls ----------------------------------------------------------------------
void PhysicsWorld::AddCollider(Collider& c)
{
    // A collider that already has a proxy is left as it is, so enabling twice does not register it
    // twice.
    if (c.m_proxy)
    {
        return;
    }
    auto proxy = std::make_unique<PhysicsProxy>();
    proxy->collider = &c;
    proxy->gameObject = &c.GetGameObject();
    proxy->transform = &c.GetTransform();
    proxy->ref = Ref<Collider>(&c);
    proxy->id = m_impl->nextId++;
    // The index is the slot the proxy will take in the push at the end; RemoveCollider relies on
    // it to find the proxy without a search.
    proxy->index = m_impl->proxies.size();
    c.m_proxy = proxy.get();
    m_impl->Insert(*proxy);
    m_impl->MarkBodyDirtyFor(proxy->rigidbody);
    m_impl->proxies.push_back(std::move(proxy));
}

void PhysicsWorld::RemoveCollider(Collider& c)
{
    PhysicsProxy* p = c.m_proxy;
    if (!p)
    {
        return;
    }
    // Order matters here: the body must be marked before AttachTo clears the link to it, and the
    // pairs dropped while the proxy's id can still be read.
    m_impl->MarkBodyDirtyFor(p->rigidbody);
    m_impl->DropPairsOf(*p);
    m_impl->Extract(*p);
    m_impl->AttachTo(*p, nullptr);
    c.m_proxy = nullptr;
    auto& list = m_impl->proxies;
    const std::size_t i = p->index;
    // Removes in constant time by moving the last proxy into the freed slot. Removing index 1 of 4
    // moves the proxy at 3 to slot 1, rewrites its index to 1 and then destroys the removed proxy
    // with the pop.
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

void PhysicsWorld::MarkColliderDirty(Collider& c)
{
    if (c.m_proxy)
    {
        // Nothing is rebuilt here. The flags leave the work for later, so several changes in a row
        // cost one rebuild, and the rigid body is marked too because its compound copies the
        // collider's shape.
        c.m_proxy->dirty = true;
        m_impl->anyProxyDirty = true;
        m_impl->MarkBodyDirtyFor(c.m_proxy->rigidbody);
    }
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb)
{
    if (rb.m_body)
    {
        return;
    }
    // Creates only the record; the Bullet body itself is made by BuildBody.
    auto body = std::make_unique<PhysicsBody>();
    body->rigidbody = &rb;
    body->index = m_impl->bodies.size();
    rb.m_body = body.get();
    m_impl->bodies.push_back(std::move(body));
    m_impl->bodiesDirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb)
{
    // Colliders that named this body must drop it from their filters now: it is going away (also
    // when it never got a body of its own).
    if (auto named = m_impl->proxiesOfBody.find(&rb); named != m_impl->proxiesOfBody.end())
    {
        for (PhysicsProxy* p : named->second)
        {
            // The link is cleared directly rather than through AttachTo, which would erase from
            // the very list this loop is walking. The whole entry goes afterwards.
            p->rigidbody = nullptr;
            p->dirty = true;
            m_impl->anyProxyDirty = true;
        }
        m_impl->proxiesOfBody.erase(named);
    }
    PhysicsBody* b = rb.m_body;
    if (!b)
    {
        return;
    }
    // The Bullet body leaves the world while its record is still alive; the pop below then frees
    // the record that b points to.
    m_impl->DestroyBody(*b);
    rb.m_body = nullptr;
    auto& list = m_impl->bodies;
    const std::size_t i = b->index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
    m_impl->bodiesDirty = true;
}

void PhysicsWorld::MarkRigidbodyDirty(Rigidbody& rb) { m_impl->MarkBodyDirtyFor(&rb); }

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const
{
    const PhysicsBody* b = rb.m_body;
    // Without a simulated body, as when kinematic or not yet built, the component's stored values
    // are the answer.
    if (!b || !b->body)
    {
        return angular ? rb.m_angularVelocity : rb.m_velocity;
    }
    return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular)
{
    // Writes to the live body only and does nothing when there is none. The component's stored
    // velocities, which BuildBody starts from, are not changed here.
    if (PhysicsBody* b = rb.m_body; b && b->body)
    {
        if (angular)
        {
            b->body->setAngularVelocity(ToBt(v));
        }
        else
        {
            b->body->setLinearVelocity(ToBt(v));
        }
    }
}

} // namespace engine
