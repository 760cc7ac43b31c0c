// The physics world's trigger contacts: which broadphase pairs go on to the narrow phase, the
// exact overlap test for primitive trigger pairs, the touching pairs kept from step to step, and
// the enter and exit callbacks delivered once the step is over.
#include "detail/PhysicsWorldImpl.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PrimitiveOverlap.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{

using namespace physics_detail;

int physics_detail::LayerOfClient(const void* clientObject)
{
    // Client objects are either collider proxies or simulated bodies; anything else counts as
    // layer 0.
    const auto* o = static_cast<const btCollisionObject*>(clientObject);
    if (const PhysicsProxy* p = ProxyOf(o))
    {
        return LayerOf(p);
    }
    if (const PhysicsBody* b = BodyOf(o))
    {
        return LayerOf(b);
    }
    return 0;
}

// --- which pairs reach the narrow phase ---------------------------------------------------------
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    // Decides by the kind of the two objects. Two collider proxies meet only for trigger contacts,
    // two bodies for simulation, and a body meets a proxy only when that proxy is solid scenery.
    // In each case the layers have the last word.
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    PhysicsProxy* a = ProxyOf(o0);
    PhysicsProxy* b = ProxyOf(o1);
    if (a && b)
    {
        // A trigger contact needs at least one trigger and at least one rigid body. Two solid
        // proxies are refused because solid contacts go through the simulated bodies, and two
        // static triggers never report each other.
        if (!(a->isTrigger || b->isTrigger) || !(a->rigidbody || b->rigidbody))
        {
            return false;
        }
        // Colliders of one rigid body, or on one object, do not trigger each other. Two null rigid
        // bodies cannot reach this test, as the check above has already refused them.
        if (a->rigidbody == b->rigidbody || &a->collider->GetGameObject() == &b->collider->GetGameObject())
        {
            return false;
        }
        return !LayersIgnored(LayerOf(a), LayerOf(b));
    }
    PhysicsBody* ba = BodyOf(o0);
    PhysicsBody* bb = BodyOf(o1);
    if (ba && bb)
    {
        return !LayersIgnored(LayerOf(ba), LayerOf(bb));
    }
    // What remains is one body against one proxy, or an object of neither kind, which leaves one
    // of these null and is refused.
    PhysicsBody* body = ba ? ba : bb;
    PhysicsProxy* proxy = a ? a : b;
    // A proxy whose rigid body is simulated is skipped because its shape is already in that body's
    // compound and would collide twice. The last comparison stops a body from hitting its own
    // colliders.
    if (!body || !proxy || proxy->isTrigger || proxy->dynamicBody || proxy->rigidbody == body->rigidbody)
    {
        return false;
    }
    return !LayersIgnored(LayerOf(proxy), LayerOf(body));
}

// --- the narrow phase ---------------------------------------------------------------------------
namespace
{
/// Describes a sphere, box or capsule collision object for the exact overlap test; false for any
/// other shape (meshes keep the library's narrow phase).
bool Describe(const btCollisionObject& o, OverlapPrimitive& out)
{
    // Fills the kind and sizes from the shape, then the centre and axes from the object's pose.
    // When it returns false, out is unchanged and must not be used.
    const btCollisionShape* shape = o.getCollisionShape();
    switch (shape->getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        out.kind = OverlapPrimitive::Kind::Sphere;
        out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
        break;
    case BOX_SHAPE_PROXYTYPE:
    {
        const auto* box = static_cast<const btBoxShape*>(shape);
        out.kind = OverlapPrimitive::Kind::Box;
        // The box is given as a core grown by a radius: half extents without the margin, plus the
        // margin. A half extent of 0.5 with a margin of 0.04 becomes a core of 0.46 and a radius
        // of 0.04.
        out.coreHalf = FromBt(box->getHalfExtentsWithoutMargin());
        out.radius = box->getMargin();
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        out.kind = OverlapPrimitive::Kind::Capsule;
        out.radius = capsule->getRadius();
        out.halfHeight = capsule->getHalfHeight();
        out.axis = capsule->getUpAxis();
        break;
    }
    default: return false;
    }
    const btTransform& pose = o.getWorldTransform();
    out.center = FromBt(pose.getOrigin());
    for (int i = 0; i < 3; ++i)
    {
        // The columns of the rotation matrix are the shape's local axes in world space.
        out.axes[i] = FromBt(pose.getBasis().getColumn(i));
    }
    return true;
}
} // namespace

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info)
{
    // Primitive proxy pairs are settled here without a manifold, their results going to the
    // touching and resting lists that CollectTriggerEvents reads. Other pairs take Bullet's own
    // path and show up there as manifolds.
    auto& self = static_cast<TriggerDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsProxy* a = ProxyOf(o0);
    PhysicsProxy* b = ProxyOf(o1);
    OverlapPrimitive pa, pb;
    // A pair that already has an algorithm stays with Bullet, so its contacts keep coming from one
    // source.
    if (a && b && !pair.m_algorithm && Describe(*o0, pa) && Describe(*o1, pb))
    {
        if (!dispatcher.needsCollision(o0, o1))
        {
            // Neither side moved since the last test: its answer stands.
            self.resting.emplace_back(a, b);
            return;
        }
        bool touches = false;
        // A false return means the exact test gave no answer, and the pair falls through to
        // Bullet. The touches flag has meaning only on true.
        if (PrimitivesTouch(pa, pb, touches))
        {
            if (touches)
            {
                self.touching.emplace_back(a, b);
            }
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// --- touching pairs -----------------------------------------------------------------------------
void PhysicsWorld::Impl::DropPairsOf(PhysicsProxy& p)
{
    // Ends the pairs this proxy takes part in, as it is about to leave. An exit is queued only if
    // the enter was delivered; an enter still waiting is dropped by DispatchEvents, which no
    // longer finds its pair.
    for (auto it = pairs.begin(); it != pairs.end();)
    {
        if (it->second.idA == p.id || it->second.idB == p.id)
        {
            if (it->second.delivered)
            {
                events.push_back({it->first, it->second.a, it->second.b, false});
            }
            it = pairs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void PhysicsWorld::Impl::Touch(const PhysicsProxy& a, const PhysicsProxy& b)
{
    // Marks the pair as seen in this step and queues an enter only the first time it appears. The
    // pair keeps Ref handles and ids rather than proxy pointers, so it can outlive the proxies.
    const std::uint64_t key = Key(a.id, b.id);
    auto [it, inserted] = pairs.try_emplace(key);
    it->second.seen = true;
    if (inserted)
    {
        it->second.a = a.ref;
        it->second.b = b.ref;
        it->second.idA = a.id;
        it->second.idB = b.id;
        events.push_back({key, a.ref, b.ref, true});
    }
}

void PhysicsWorld::Impl::CollectTriggerEvents()
{
    // Compares this step with the last by mark and sweep: clear the seen marks, set them from
    // manifolds, exact tests and resting pairs, then end whatever stayed unmarked.
    for (auto& [key, pair] : pairs)
    {
        pair.seen = false;
    }
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        PhysicsProxy* a = ProxyOf(m->getBody0());
        PhysicsProxy* b = ProxyOf(m->getBody1());
        // Manifolds that involve a simulated body are solid contacts and raise no trigger events.
        if (!a || !b)
        {
            continue;
        }
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
        {
            // Bullet keeps contact points that are close but still apart, with a positive
            // distance. A point at 0.01 is not a touch, while one at 0 or -0.01 is.
            touching = m->getContactPoint(k).getDistance() <= 0.0f;
        }
        if (!touching)
        {
            continue;
        }
        Touch(*a, *b);
    }
    for (const auto& [a, b] : dispatcher.touching)
    {
        Touch(*a, *b);
    }
    for (const auto& [a, b] : dispatcher.resting)
    {
        // A resting pair only keeps a contact that already exists. With no entry, its last test
        // found no touch, so none is started.
        if (auto it = pairs.find(Key(a->id, b->id)); it != pairs.end())
        {
            it->second.seen = true;
        }
    }
    for (auto it = pairs.begin(); it != pairs.end();)
    {
        if (!it->second.seen)
        {
            // An enter that never reached the handlers gets no exit, so handlers see matching
            // calls.
            if (it->second.delivered)
            {
                events.push_back({it->first, it->second.a, it->second.b, false});
            }
            it = pairs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// --- the callbacks ------------------------------------------------------------------------------
namespace
{
/// True once the component or its object is on its way out.
bool Gone(const Component& c) { return c.IsDestroyRequested() || c.GetGameObject().IsDestroyRequested(); }

/// Calls the callback on every active, enabled component of the collider's object and, when the
/// attached rigid body sits on another object, of that object too.
void Deliver(Collider& self, Collider& other, bool enter)
{
    // The second slot stays null when the rigid body shares the collider's object, so that object
    // is not called twice.
    GameObject* objects[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != objects[0])
    {
        objects[1] = &rb->GetGameObject();
    }
    // Works on a snapshot of handles because a callback may add or destroy components, which would
    // upset a walk over the live list.
    std::vector<Ref<Component>> targets;
    for (GameObject* go : objects)
    {
        if (!go)
        {
            continue;
        }
        targets.clear();
        for (const auto& c : go->GetAllComponents())
        {
            targets.emplace_back(c.get());
        }
        for (const Ref<Component>& ref : targets)
        {
            Component* c = ref.Get();
            // Checked again before every call, since an earlier callback may have disabled this
            // component or asked for either collider to be destroyed.
            if (!c || Gone(*c) || !c->IsActiveAndEnabled() || Gone(other) || Gone(self))
            {
                continue;
            }
            if (enter)
            {
                c->OnTriggerEnter(other);
            }
            else
            {
                c->OnTriggerExit(other);
            }
        }
    }
}
} // namespace

void PhysicsWorld::Impl::DispatchEvents()
{
    // Dispatch after the step: handlers may destroy, disable or move anything.
    std::vector<Event> current;
    // Events raised by the handlers go into the emptied queue and wait for the next dispatch, so
    // the list being walked does not change.
    current.swap(events);
    for (const Event& e : current)
    {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        // Once either collider no longer exists, neither side is told about the event.
        if (!a || !b)
        {
            continue;
        }
        if (e.enter)
        {
            // An enter goes out only if its pair still exists and both colliders are enabled.
            // Exits skip this check because their pair has already been erased.
            auto it = pairs.find(e.key);
            if (it == pairs.end() || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())
            {
                continue; // the pair ended (a handler disabled one side) before its enter went out
            }
            // Set before the callbacks run: if a handler removes one of the colliders, DropPairsOf
            // must see the enter as delivered to queue the matching exit. Handlers may also erase
            // the pair, so the iterator is not used after this.
            it->second.delivered = true;
        }
        Deliver(*a, *b, e.enter);
        Deliver(*b, *a, e.enter);
    }
}

} // namespace engine
