// The physics world: one Bullet collision world with a tree per layer as its broadphase, holding
// a proxy for every active collider and a simulated body for every dynamic rigid body. It is
// stepped once per frame from FramePhase::Physics: it follows moved transforms, simulates, finds
// trigger contacts that started or ended, and only then calls OnTriggerEnter/Exit, so handlers may
// destroy or disable objects. It owns every physics-library object; components own none.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine
{

class Engine;
class Collider;
class Rigidbody;

class PhysicsWorld
{
public:
    /// Creates the world, installs it into `engine` (which owns it) and adds its step to the
    /// Physics phase. Colliders already enabled are adopted.
    /// Installing twice returns the existing world.
    static PhysicsWorld& Install(Engine& engine);
    /// The installed world, or null.
    static PhysicsWorld* Current();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One step of `deltaSeconds`: sync moved transforms, simulate, dispatch trigger events.
    void Step(float deltaSeconds);
    /// Brings every collider up to date with its transform (queries call it themselves).
    void SyncTransforms();
    /// Nearest hit along the ray within `maxDistance`, colliders on `layerMask` only.
    bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers);
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                       QueryTriggerInteraction triggers);

    /// Re-checks every contact pair against the layer-collision settings (after they change).
    void Refilter();
    /// Number of registered colliders.
    std::size_t ColliderCount() const;
    /// Number of trigger contacts currently touching.
    std::size_t TouchingPairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    PhysicsWorld();

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkColliderDirty(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void MarkRigidbodyDirty(Rigidbody& rb);
    Vector3 BodyVelocity(const Rigidbody& rb, bool angular) const;
    void SetBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular);

    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
