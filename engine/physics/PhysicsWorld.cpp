#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PrimitiveOverlap.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <unordered_map>

namespace engine
{

namespace
{
constexpr int kColliderProxy = 1;
constexpr int kBodyProxy = 2;
constexpr float kMaxRayLength = 100000.0f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

/// A box shape whose collision margin never exceeds its thinnest half extent (flat boxes stay flat).
std::unique_ptr<btCollisionShape> MakeBox(Vector3 half)
{
    half = glm::max(half, Vector3(0.0005f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}
} // namespace

/// Bullet state of one registered collider.
struct PhysicsProxy
{
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint32_t id = 0;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    Rigidbody* rigidbody = nullptr; ///< attached body when the proxy was built
    bool dynamicBody = false;       ///< that body is simulated
    bool isTrigger = false;
    bool inWorld = false;
    bool dirty = false;
    std::uint64_t syncedVersion = 0;
    Vector3 syncedScale{1, 1, 1};
    std::size_t index = 0; ///< slot in Impl::proxies
};

/// Bullet state of one enabled rigid body (a simulated body only when dynamic).
struct PhysicsBody
{
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    std::uint64_t writtenVersion = 0;
    bool dirty = true;
    std::size_t index = 0;
};

namespace
{
PhysicsProxy* ProxyOf(const btCollisionObject* o)
{
    return o->getUserIndex() == kColliderProxy ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}
PhysicsBody* BodyOf(const btCollisionObject* o)
{
    return o->getUserIndex() == kBodyProxy ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}
int LayerOf(const PhysicsProxy* p) { return p->collider->GetGameObject().GetLayer(); }

/// Decides which pairs the broadphase keeps: trigger candidates (a trigger and a rigid body) and
/// simulated bodies against solid shapes. Everything else never reaches the narrow phase.
struct PairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        PhysicsProxy* a = ProxyOf(o0);
        PhysicsProxy* b = ProxyOf(o1);
        if (a && b)
        {
            if (!(a->isTrigger || b->isTrigger) || !(a->rigidbody || b->rigidbody))
            {
                return false;
            }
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
            return !LayersIgnored(ba->rigidbody->GetGameObject().GetLayer(), bb->rigidbody->GetGameObject().GetLayer());
        }
        PhysicsBody* body = ba ? ba : bb;
        PhysicsProxy* proxy = a ? a : b;
        if (!body || !proxy || proxy->isTrigger || proxy->dynamicBody || proxy->rigidbody == body->rigidbody)
        {
            return false;
        }
        return !LayersIgnored(LayerOf(proxy), body->rigidbody->GetGameObject().GetLayer());
    }
};

/// Describes a sphere, box or capsule collision object for the exact overlap test; false for any
/// other shape (meshes keep the library's narrow phase).
bool Describe(const btCollisionObject& o, OverlapPrimitive& out)
{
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
        out.axes[i] = FromBt(pose.getBasis().getColumn(i));
    }
    return true;
}

/// The collision dispatcher, with the exact overlap test for trigger pairs of primitive shapes:
/// those pairs get no contact manifold; the pairs found touching this step are listed instead.
struct TriggerDispatcher final : btCollisionDispatcher
{
    explicit TriggerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration)
    {
        setNearCallback(&NearCallback);
    }

    std::vector<std::pair<PhysicsProxy*, PhysicsProxy*>> touching; ///< primitive pairs touching now
    std::vector<std::pair<PhysicsProxy*, PhysicsProxy*>> resting;  ///< primitive pairs neither side of which moved

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
    {
        auto& self = static_cast<TriggerDispatcher&>(dispatcher);
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        PhysicsProxy* a = ProxyOf(o0);
        PhysicsProxy* b = ProxyOf(o1);
        OverlapPrimitive pa, pb;
        if (a && b && !pair.m_algorithm && Describe(*o0, pa) && Describe(*o1, pb))
        {
            if (!dispatcher.needsCollision(o0, o1))
            {
                // Neither side moved since the last test: its answer stands.
                self.resting.emplace_back(a, b);
                return;
            }
            bool touches = false;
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
};

/// Ray callback over collider proxies only, by layer mask and trigger setting; nearest or all.
struct RayCallback final : btCollisionWorld::RayResultCallback
{
    LayerMask mask;
    bool hitTriggers = true;
    bool all = false;
    float length = 0.0f;
    Ray ray;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy0) const override
    {
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        return p && mask.Contains(LayerOf(p)) && (hitTriggers || !p->isTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const PhysicsProxy* p = ProxyOf(r.m_collisionObject);
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = p->collider;
        hit.distance = r.m_hitFraction * length;
        hit.point = ray.GetPoint(hit.distance);
        hit.normal = SafeNormalize(FromBt(n));
        m_collisionObject = r.m_collisionObject;
        if (all)
        {
            // A mesh reports one hit per triangle: keep the nearest per collider.
            auto same =
                std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
            if (same == hits.end())
            {
                hits.push_back(hit);
            }
            else if (hit.distance < same->distance)
            {
                *same = hit;
            }
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, hit);
        return r.m_hitFraction;
    }
};
} // namespace

struct PhysicsWorld::Impl
{
    Engine* engine = nullptr; ///< the engine whose frame steps this world
    int hook = 0;
    btDefaultCollisionConfiguration configuration;
    TriggerDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<PhysicsProxy>> proxies;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PhysicsProxy*> awake; ///< proxies moved or rebuilt since the last step
    std::uint32_t nextId = 1;
    bool bodiesDirty = false; ///< a body changed: rebuild dirty bodies and attached-body caches
    bool anyProxyDirty = false;
    Vector3 appliedGravity{0, 0, 0};

    struct Pair
    {
        Ref<Collider> a, b;
        std::uint32_t idA = 0, idB = 0;
        bool seen = false;
        bool delivered = false; ///< the enter callback ran
    };
    std::unordered_map<std::uint64_t, Pair> pairs;
    struct Event
    {
        std::uint64_t key;
        Ref<Collider> a, b;
        bool enter;
    };
    std::vector<Event> events;

    static std::uint64_t Key(std::uint32_t x, std::uint32_t y)
    {
        return x < y ? (std::uint64_t(x) << 32) | y : (std::uint64_t(y) << 32) | x;
    }

    Impl()
    {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        // Moved proxies are paired tree against tree once per step rather than one by one as they
        // move: about a fifth cheaper with a thousand moving bodies.
        broadphase.m_deferedcollide = true;
    }

    // --- shapes ---------------------------------------------------------------------------------
    /// Builds the proxy's shape for the collider's current parameters and world scale; false when
    /// there is nothing to collide with (a mesh collider without a mesh).
    bool BuildShape(PhysicsProxy& p)
    {
        p.shape.reset();
        p.meshArray.reset();
        const Vector3 s = glm::abs(p.collider->GetTransform().GetLossyScale());
        p.syncedScale = s;
        p.shape = MakeShape(*p.collider, s, &p);
        return p.shape != nullptr;
    }

    std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& s, PhysicsProxy* meshOwner)
    {
        switch (c.Shape())
        {
        case ColliderShape::Box: return MakeBox(static_cast<const BoxCollider&>(c).GetSize() * 0.5f * s);
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(0.0005f, static_cast<const SphereCollider&>(c).GetRadius() * std::max({s.x, s.y, s.z})));
        case ColliderShape::Capsule:
        {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.GetDirection();
            const float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::max(0.0005f, cap.GetRadius() * radial);
            const float cyl = std::max(0.0f, cap.GetHeight() * s[axis] - 2.0f * r);
            if (axis == 0)
            {
                return std::make_unique<btCapsuleShapeX>(r, cyl);
            }
            if (axis == 2)
            {
                return std::make_unique<btCapsuleShapeZ>(r, cyl);
            }
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ColliderShape::Mesh:
        {
            const TriangleMesh& mesh = static_cast<const MeshCollider&>(c).GetMesh();
            if (!meshOwner || !mesh.IsValid())
            {
                return nullptr;
            }
            PhysicsProxy& p = *meshOwner;
            p.meshVertices.resize(mesh.positions.size() * 3);
            for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            {
                const Vector3 v = mesh.positions[i] * s;
                p.meshVertices[i * 3] = v.x;
                p.meshVertices[i * 3 + 1] = v.y;
                p.meshVertices[i * 3 + 2] = v.z;
            }
            p.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(mesh.TriangleCount()), p.meshIndices.data(), int(3 * sizeof(int)), int(mesh.positions.size()),
                p.meshVertices.data(), int(3 * sizeof(btScalar)));
            return std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        }
        }
        return nullptr;
    }

    static Vector3 LocalCenter(const Collider& c)
    {
        switch (c.Shape())
        {
        case ColliderShape::Box: return static_cast<const BoxCollider&>(c).GetCenter();
        case ColliderShape::Sphere: return static_cast<const SphereCollider&>(c).GetCenter();
        case ColliderShape::Capsule: return static_cast<const CapsuleCollider&>(c).GetCenter();
        case ColliderShape::Mesh: break;
        }
        return Vec3::Zero;
    }

    static btTransform PoseOf(const Collider& c)
    {
        const Transform& t = c.GetTransform();
        return btTransform(ToBt(t.GetRotation()), ToBt(t.TransformPoint(LocalCenter(c))));
    }

    // --- proxies --------------------------------------------------------------------------------
    void Insert(PhysicsProxy& p)
    {
        Collider& c = *p.collider;
        p.isTrigger = c.IsTrigger();
        p.rigidbody = c.AttachedRigidbody();
        p.dynamicBody = p.rigidbody && !p.rigidbody->IsKinematic() && p.rigidbody->m_body;
        p.dirty = false;
        if (!BuildShape(p))
        {
            return;
        }
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setUserIndex(kColliderProxy);
        p.object->setUserPointer(&p);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (p.isTrigger)
        {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        p.object->setCollisionFlags(flags);
        p.object->setWorldTransform(PoseOf(c));
        p.syncedVersion = c.GetTransform().Version();
        world.addCollisionObject(p.object.get());
        p.inWorld = true;
        Wake(p);
    }

    void Extract(PhysicsProxy& p)
    {
        if (p.inWorld)
        {
            world.removeCollisionObject(p.object.get());
            p.inWorld = false;
        }
        std::erase(awake, &p);
        p.object.reset();
        p.shape.reset();
        p.meshArray.reset();
    }

    void Wake(PhysicsProxy& p)
    {
        if (p.object->getActivationState() != ACTIVE_TAG)
        {
            p.object->forceActivationState(ACTIVE_TAG);
            awake.push_back(&p);
        }
    }

    /// Ends every touching pair of a proxy that leaves the world; exits go out at the next dispatch.
    void DropPairsOf(PhysicsProxy& p)
    {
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

    void MarkBodyDirtyFor(Rigidbody* rb)
    {
        if (rb && rb->m_body)
        {
            rb->m_body->dirty = true;
            bodiesDirty = true;
        }
    }

    // --- bodies ---------------------------------------------------------------------------------
    void BuildBody(PhysicsBody& b)
    {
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
            if (!c->IsActiveAndEnabled() || c->IsTrigger() || c->AttachedRigidbody() != &rb)
            {
                continue;
            }
            if (c->Shape() == ColliderShape::Mesh)
            {
                Log::Warning("Rigidbody '" + rb.GetGameObject().GetName() +
                             "': a mesh collider cannot be simulated; '" + c->GetGameObject().GetName() +
                             "' is left out of the body");
                continue;
            }
            auto shape = MakeShape(*c, glm::abs(c->GetTransform().GetLossyScale()), nullptr);
            b.compound->addChildShape(bodyPose.inverse() * PoseOf(*c), shape.get());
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
        b.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(rb.GetMass(), nullptr, shape, inertia));
        b.body->setWorldTransform(bodyPose);
        b.body->setUserIndex(kBodyProxy);
        b.body->setUserPointer(&b);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.childShapes.size() == 1 && shape != b.compound.get())
        {
            b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.body.get());
        b.body->setGravity(rb.GetUseGravity() ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0));
        b.body->setLinearVelocity(ToBt(rb.m_velocity));
        b.body->setAngularVelocity(ToBt(rb.m_angularVelocity));
        b.writtenVersion = t.Version();
    }

    void DestroyBody(PhysicsBody& b)
    {
        if (b.body)
        {
            world.removeRigidBody(b.body.get());
        }
        b.body.reset();
        b.compound.reset();
        b.childShapes.clear();
    }

    // --- the step -------------------------------------------------------------------------------
    void ApplyChanges()
    {
        if (bodiesDirty)
        {
            bodiesDirty = false;
            for (auto& b : bodies)
            {
                if (b->dirty)
                {
                    BuildBody(*b);
                }
            }
            // Attached-body caches (and so pair filters) may have changed for any collider.
            for (auto& p : proxies)
            {
                Rigidbody* rb = p->collider->AttachedRigidbody();
                const bool dynamic = rb && !rb->IsKinematic() && rb->m_body;
                if (rb != p->rigidbody || dynamic != p->dynamicBody)
                {
                    p->dirty = true;
                    anyProxyDirty = true;
                }
            }
        }
        if (anyProxyDirty)
        {
            anyProxyDirty = false;
            for (auto& p : proxies)
            {
                if (p->dirty)
                {
                    DropPairsOf(*p);
                    Extract(*p);
                    Insert(*p);
                }
            }
        }
        if (appliedGravity != Physics::Gravity())
        {
            appliedGravity = Physics::Gravity();
            world.setGravity(ToBt(appliedGravity));
            for (auto& b : bodies)
            {
                if (b->body)
                {
                    b->body->setGravity(b->rigidbody->GetUseGravity() ? ToBt(appliedGravity) : btVector3(0, 0, 0));
                }
            }
        }
    }

    /// Follows moved transforms. Bounds are refreshed here only for queries: the step's own
    /// collision pass refreshes the bounds of every moved (awake) proxy itself.
    void SyncTransforms(bool forQuery)
    {
        ApplyChanges();
        for (auto& pp : proxies)
        {
            PhysicsProxy& p = *pp;
            if (!p.inWorld)
            {
                continue;
            }
            const Transform& t = p.collider->GetTransform();
            if (t.Version() == p.syncedVersion)
            {
                continue;
            }
            p.syncedVersion = t.Version();
            const Vector3 s = glm::abs(t.GetLossyScale());
            if (glm::any(glm::greaterThan(glm::abs(s - p.syncedScale), Vector3(1e-5f))))
            {
                // The shape's size depends on the scale: rebuild it in place.
                world.removeCollisionObject(p.object.get());
                BuildShape(p);
                p.object->setCollisionShape(p.shape.get());
                world.addCollisionObject(p.object.get());
                MarkBodyDirtyFor(p.dynamicBody ? p.rigidbody : nullptr);
            }
            p.object->setWorldTransform(PoseOf(*p.collider));
            if (forQuery)
            {
                world.updateSingleAabb(p.object.get());
            }
            Wake(p);
        }
        for (auto& b : bodies)
        {
            if (b->body && b->rigidbody->GetTransform().Version() != b->writtenVersion)
            {
                // Moved by game code: the body jumps to the transform.
                const Transform& t = b->rigidbody->GetTransform();
                b->body->setWorldTransform(btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition())));
                world.updateSingleAabb(b->body.get());
                b->writtenVersion = t.Version();
            }
        }
    }

    void Simulate(float dt)
    {
        dispatcher.touching.clear();
        dispatcher.resting.clear();
        const bool anyDynamic =
            std::any_of(bodies.begin(), bodies.end(), [](const auto& b) { return b->body != nullptr; });
        if (anyDynamic && dt > 0.0f)
        {
            world.stepSimulation(dt, 0);
            for (auto& b : bodies)
            {
                if (!b->body)
                {
                    continue;
                }
                Transform& t = b->rigidbody->GetTransform();
                const btTransform& pose = b->body->getWorldTransform();
                t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
                b->writtenVersion = t.Version();
                b->rigidbody->m_velocity = FromBt(b->body->getLinearVelocity());
                b->rigidbody->m_angularVelocity = FromBt(b->body->getAngularVelocity());
            }
        }
        else
        {
            world.performDiscreteCollisionDetection();
        }
        for (PhysicsProxy* p : awake)
        {
            p->object->forceActivationState(ISLAND_SLEEPING);
        }
        awake.clear();
    }

    /// Marks a trigger pair touching this step; a pair that was not touching starts (enter event).
    void Touch(const PhysicsProxy& a, const PhysicsProxy& b)
    {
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

    void CollectTriggerEvents()
    {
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
            if (!a || !b)
            {
                continue;
            }
            bool touching = false;
            for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            {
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
            if (auto it = pairs.find(Key(a->id, b->id)); it != pairs.end())
            {
                it->second.seen = true;
            }
        }
        for (auto it = pairs.begin(); it != pairs.end();)
        {
            if (!it->second.seen)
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
};

namespace
{
/// True once the component or its object is on its way out.
bool Gone(const Component& c) { return c.IsDestroyRequested() || c.GetGameObject().IsDestroyRequested(); }

/// Calls the callback on every active, enabled component of the collider's object and, when the
/// attached rigid body sits on another object, of that object too.
void Deliver(Collider& self, Collider& other, bool enter)
{
    GameObject* objects[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != objects[0])
    {
        objects[1] = &rb->GetGameObject();
    }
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

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld()
{
    for (auto& p : m_impl->proxies)
    {
        m_impl->Extract(*p);
        p->collider->m_proxy = nullptr;
    }
    for (auto& b : m_impl->bodies)
    {
        m_impl->DestroyBody(*b);
        b->rigidbody->m_body = nullptr;
    }
    if (m_impl->engine)
    {
        m_impl->engine->RemoveHook(m_impl->hook);
    }
    ServiceSlot<PhysicsWorld>::Release(this);
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine)
{
    if (PhysicsWorld* existing = Current())
    {
        Log::Warning("PhysicsWorld: already installed; the existing world is kept");
        return *existing;
    }
    PhysicsWorld* world = &engine.Install(std::unique_ptr<PhysicsWorld>(new PhysicsWorld()));
    ServiceSlot<PhysicsWorld>::Claim(world);
    world->m_impl->engine = &engine;
    world->m_impl->hook = engine.AddHook(FramePhase::Physics, [world] { world->Step(Time::DeltaTime()); });
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>())
    {
        if (rb->IsActiveAndEnabled())
        {
            world->AddRigidbody(*rb);
        }
    }
    for (Collider* c : FindObjectsOfType<Collider>())
    {
        if (c->IsActiveAndEnabled())
        {
            world->AddCollider(*c);
        }
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Current() { return ServiceSlot<PhysicsWorld>::Find(); }

void PhysicsWorld::Step(float deltaSeconds)
{
    Impl& im = *m_impl;
    im.SyncTransforms(false);
    im.Simulate(deltaSeconds);
    im.CollectTriggerEvents();
    // Dispatch after the step: handlers may destroy, disable or move anything.
    std::vector<Impl::Event> events;
    events.swap(im.events);
    for (const Impl::Event& e : events)
    {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
        {
            continue;
        }
        if (e.enter)
        {
            auto it = im.pairs.find(e.key);
            if (it == im.pairs.end() || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())
            {
                continue; // the pair ended (a handler disabled one side) before its enter went out
            }
            it->second.delivered = true;
        }
        Deliver(*a, *b, e.enter);
        Deliver(*b, *a, e.enter);
    }
}

void PhysicsWorld::SyncTransforms() { m_impl->SyncTransforms(true); }

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers)
{
    m_impl->SyncTransforms(true);
    RayCallback cb;
    cb.mask = layerMask;
    cb.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    cb.ray = ray;
    cb.length = std::min(maxDistance, kMaxRayLength);
    if (!(cb.length > 0.0f))
    {
        return false;
    }
    m_impl->world.rayTest(ToBt(ray.origin), ToBt(ray.GetPoint(cb.length)), cb);
    if (cb.hits.empty())
    {
        return false;
    }
    hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                                 QueryTriggerInteraction triggers)
{
    m_impl->SyncTransforms(true);
    RayCallback cb;
    cb.mask = layerMask;
    cb.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    cb.all = true;
    cb.ray = ray;
    cb.length = std::min(maxDistance, kMaxRayLength);
    if (!(cb.length > 0.0f))
    {
        return {};
    }
    m_impl->world.rayTest(ToBt(ray.origin), ToBt(ray.GetPoint(cb.length)), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return std::move(cb.hits);
}

void PhysicsWorld::Refilter()
{
    for (auto& p : m_impl->proxies)
    {
        p->dirty = true;
    }
    m_impl->anyProxyDirty = true;
    for (auto& b : m_impl->bodies)
    {
        b->dirty = true;
    }
    m_impl->bodiesDirty = true;
}

std::size_t PhysicsWorld::ColliderCount() const { return m_impl->proxies.size(); }
std::size_t PhysicsWorld::TouchingPairCount() const { return m_impl->pairs.size(); }

void PhysicsWorld::AddCollider(Collider& c)
{
    if (c.m_proxy)
    {
        return;
    }
    auto proxy = std::make_unique<PhysicsProxy>();
    proxy->collider = &c;
    proxy->ref = Ref<Collider>(&c);
    proxy->id = m_impl->nextId++;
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
    m_impl->MarkBodyDirtyFor(p->rigidbody);
    m_impl->DropPairsOf(*p);
    m_impl->Extract(*p);
    c.m_proxy = nullptr;
    auto& list = m_impl->proxies;
    const std::size_t i = p->index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

void PhysicsWorld::MarkColliderDirty(Collider& c)
{
    if (c.m_proxy)
    {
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
    auto body = std::make_unique<PhysicsBody>();
    body->rigidbody = &rb;
    body->index = m_impl->bodies.size();
    rb.m_body = body.get();
    m_impl->bodies.push_back(std::move(body));
    m_impl->bodiesDirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb)
{
    PhysicsBody* b = rb.m_body;
    if (!b)
    {
        return;
    }
    m_impl->DestroyBody(*b);
    rb.m_body = nullptr;
    auto& list = m_impl->bodies;
    const std::size_t i = b->index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
    m_impl->bodiesDirty = true;
    // Colliders that named this body must drop it from their filters now: it is going away.
    for (auto& p : m_impl->proxies)
    {
        if (p->rigidbody == &rb)
        {
            p->rigidbody = nullptr;
            p->dirty = true;
            m_impl->anyProxyDirty = true;
        }
    }
}

void PhysicsWorld::MarkRigidbodyDirty(Rigidbody& rb) { m_impl->MarkBodyDirtyFor(&rb); }

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const
{
    const PhysicsBody* b = rb.m_body;
    if (!b || !b->body)
    {
        return angular ? rb.m_angularVelocity : rb.m_velocity;
    }
    return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular)
{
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
