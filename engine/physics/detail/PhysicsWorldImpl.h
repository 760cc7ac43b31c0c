// Private to engine/physics: the Bullet state behind PhysicsWorld (a proxy per collider, a body
// per simulated rigid body, the pair filter, the trigger dispatcher and the touching pairs), shared
// by the world's source files. Game code never sees it; nothing here is called from outside the world.
#pragma once

#include "detail/LayeredBroadphase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

class Engine;

namespace physics_detail
{
constexpr int kColliderProxy = 1;
constexpr int kBodyProxy = 2;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
} // namespace physics_detail

/// Bullet state of one registered collider. What the step reads of every proxy comes first, so
/// that it follows no pointers for it: one cache line for the sync of moved transforms, one for the
/// box the bounds pass hands the broadphase.
struct alignas(64) PhysicsProxy
{
    // --- read by the sync of every proxy ----------------------------------------------------------
    /// The collider's object and transform (they outlive the proxy).
    const GameObject* gameObject = nullptr;
    const Transform* transform = nullptr;
    std::unique_ptr<btCollisionObject> object;
    std::uint64_t syncedVersion = 0;
    int treeLayer = -1; ///< the layer of its broadphase tree
    bool inWorld = false;
    /// What the box of the object takes from its shape (PhysicsWorldBounds.cpp).
    enum class BoundsKind : std::uint8_t
    {
        Extents, ///< a box or capsule: halfExtents grown by margin, turned with the pose
        Sphere,  ///< margin around the centre
        Shape    ///< anything else: the shape computes it
    };
    BoundsKind boundsKind = BoundsKind::Shape;
    Vector3 syncedScale{1, 1, 1}; ///< the world scale its shape was built for
    Vector3 localCenter{0, 0, 0}; ///< the collider's centre on its object
    // --- the box, read by the bounds pass ---------------------------------------------------------
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0}; ///< the box the broadphase gets for the current pose
    btVector3 halfExtents{0, 0, 0};
    btBroadphaseProxy* handle = nullptr; ///< the object's broadphase proxy while in the world
    btScalar margin = 0;
    bool asleep = false; ///< the object was put to sleep (the step's collision pass skips it)
    // --- the rest ---------------------------------------------------------------------------------
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint32_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    Rigidbody* rigidbody = nullptr; ///< attached body when the proxy was built
    bool dynamicBody = false;       ///< that body is simulated
    bool isTrigger = false;
    bool dirty = false;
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

namespace physics_detail
{
inline PhysicsProxy* ProxyOf(const btCollisionObject* o)
{
    return o->getUserIndex() == kColliderProxy ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}
inline PhysicsBody* BodyOf(const btCollisionObject* o)
{
    return o->getUserIndex() == kBodyProxy ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}
/// The layer of the collider's object.
inline int LayerOf(const PhysicsProxy* p) { return p->collider->GetGameObject().GetLayer(); }
/// The layer of a rigid body's object.
inline int LayerOf(const PhysicsBody* b) { return b->rigidbody->GetGameObject().GetLayer(); }
/// The layer of a collision object's collider or body, for the broadphase.
int LayerOfClient(const void* clientObject);

/// Decides which pairs the broadphase keeps: trigger candidates (a trigger and a rigid body) and
/// simulated bodies against solid shapes. Everything else never reaches the narrow phase.
struct PairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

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

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};
} // namespace physics_detail

namespace physics_detail
{
/// Notes what the proxy's box takes from its shape and collider (after its shape is built).
void KeepBoundsOf(PhysicsProxy& p);
/// Sets the proxy's box for `pose` exactly as its shape would compute it, grown by the contact
/// threshold as the collision world grows every box it hands to the broadphase.
void ComputeBounds(PhysicsProxy& p, const btTransform& pose);

/// The Bullet world, whose bounds pass hands the broadphase the boxes the sync computed for collider
/// proxies (in the world's own order, so the broadphase sees the same calls as before) instead of
/// asking every shape again; other objects (simulated bodies) are asked as usual.
struct CollisionWorld final : btDiscreteDynamicsWorld
{
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    void removeCollisionObject(btCollisionObject* collisionObject) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    /// Forgets the slots a removal changes: the removed object's place takes the last object.
    void ForgetSlotsOf(const btCollisionObject* collisionObject);

    /// The world's objects in its order, each with its collider proxy (null for any other object).
    /// An entry names the object at its place or nothing (a place a removal changed), and is
    /// filled in again by the next bounds pass.
    struct Slot
    {
        btCollisionObject* object = nullptr;
        PhysicsProxy* proxy = nullptr;
    };
    std::vector<Slot> m_slots;
};
} // namespace physics_detail

struct PhysicsWorld::Impl
{
    Engine* engine = nullptr; ///< the engine whose frame steps this world
    int hook = 0;
    btDefaultCollisionConfiguration configuration;
    physics_detail::TriggerDispatcher dispatcher{&configuration};
    LayeredBroadphase broadphase{&physics_detail::LayerOfClient};
    btSequentialImpulseConstraintSolver solver;
    physics_detail::CollisionWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_detail::PairFilter filter;

    std::vector<std::unique_ptr<PhysicsProxy>> proxies;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PhysicsProxy*> awake; ///< proxies moved or rebuilt since the last step
    /// The proxies naming each rigid body as theirs (PhysicsProxy::rigidbody), so a body that goes
    /// away clears exactly those instead of every proxy of the world.
    std::unordered_map<const Rigidbody*, std::vector<PhysicsProxy*>> proxiesOfBody;
    std::uint32_t nextId = 1;
    bool bodiesDirty = false;        ///< a body changed: rebuild dirty bodies and attached-body caches
    std::size_t simulatedBodies = 0; ///< bodies with a simulated Bullet body (not kinematic)
    bool anyProxyDirty = false;
    /// GameObject::LayerStamp() when every proxy's tree was last compared with its object's layer
    /// (proxies added since took their object's layer then).
    std::uint64_t layersCheckedAt = 0;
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

    Impl();

    // --- shapes (PhysicsWorldShapes.cpp) ---------------------------------------------------------
    /// Builds the proxy's shape for the collider's current parameters and world scale; false when
    /// there is nothing to collide with (a mesh collider without a mesh).
    bool BuildShape(PhysicsProxy& p);
    std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& s, PhysicsProxy* meshOwner);
    static Vector3 LocalCenter(const Collider& c);
    static btTransform PoseOf(const Collider& c);
    /// The same, given the collider's transform.
    static btTransform PoseOf(const Collider& c, const Transform& t);
    /// The same, with the centre the proxy keeps.
    static btTransform PoseOf(const PhysicsProxy& p, const Transform& t);

    // --- proxies and bodies (PhysicsWorldBodies.cpp) ---------------------------------------------
    void Insert(PhysicsProxy& p);
    /// Sets the rigid body `p` names as its own (null: none), keeping proxiesOfBody in step.
    void AttachTo(PhysicsProxy& p, Rigidbody* rb);
    void Extract(PhysicsProxy& p);
    void Wake(PhysicsProxy& p);
    /// Adds the proxy's object to the Bullet world and notes the layer its broadphase tree took.
    void AddToWorld(PhysicsProxy& p);
    void MarkBodyDirtyFor(Rigidbody* rb);
    void BuildBody(PhysicsBody& b);
    void DestroyBody(PhysicsBody& b);

    // --- the step (PhysicsWorld.cpp) -------------------------------------------------------------
    void ApplyChanges();
    /// Follows moved transforms, computing the box of every moved proxy from its new pose. The
    /// broadphase gets those boxes here only for queries: the step's own collision pass hands them
    /// over itself (CollisionWorld::updateAabbs).
    void SyncTransforms(bool forQuery);
    void Simulate(float dt);

    // --- trigger contacts (PhysicsWorldContacts.cpp) ---------------------------------------------
    /// Ends every touching pair of a proxy that leaves the world; exits go out at the next dispatch.
    void DropPairsOf(PhysicsProxy& p);
    /// Marks a trigger pair touching this step; a pair that was not touching starts (enter event).
    void Touch(const PhysicsProxy& a, const PhysicsProxy& b);
    void CollectTriggerEvents();
    /// Calls the enter and exit callbacks of the events collected so far.
    void DispatchEvents();
};

} // namespace engine
