// The physics world's step and life: installing into the engine, following moved transforms,
// simulating dynamic bodies and running the collision pass, then collecting and dispatching the
// trigger events; and taking every Bullet object down with the world.
#include "engine/physics/PhysicsWorld.h"

#include "detail/PhysicsWorldImpl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine
{

using namespace physics_detail;

PhysicsWorld::Impl::Impl()
{
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
}

void PhysicsWorld::Impl::ApplyChanges()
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

void PhysicsWorld::Impl::SyncTransforms(bool forQuery)
{
    ApplyChanges();
    // Layers are compared only when some object's layer changed since they last were.
    const bool checkLayers = !forQuery && GameObject::LayerStamp() != layersCheckedAt;
    // A crowd's proxies, objects and transforms lie apart in memory: ask for the ones a few turns
    // ahead so that fetching them overlaps the work on the current one.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = proxies.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i + kAhead < count)
        {
            // Both of the proxy's lines the sync reads: what it follows, and the box it writes.
            const char* ahead = reinterpret_cast<const char*>(proxies[i + kAhead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64, 1);
        }
        if (i + kAhead / 2 < count)
        {
            // What a moved proxy reads and writes: its transform (the stamp, the local values and
            // the world values a stale one recomputes) and its collision object's pose. A query's
            // sync, which mostly finds nothing moved, asks only for the stamp.
            const PhysicsProxy& next = *proxies[i + kAhead / 2];
            if (forQuery)
            {
                __builtin_prefetch(next.transform);
            }
            else
            {
                Transform::Prefetch(*next.transform);
                if (const btCollisionObject* o = next.object.get())
                {
                    const char* pose = reinterpret_cast<const char*>(&o->getWorldTransform());
                    __builtin_prefetch(pose, 1);
                    __builtin_prefetch(pose + sizeof(btTransform) - 1, 1);
                }
            }
        }
        PhysicsProxy& p = *proxies[i];
        if (!p.inWorld)
        {
            continue;
        }
        if (checkLayers)
        {
            // An object that changed layer moves to that layer's tree before pairs are sought
            // (queries read layers themselves).
            if (const int layer = p.gameObject->GetLayer(); layer != p.treeLayer)
            {
                broadphase.SetLayer(p.object->getBroadphaseHandle(), layer);
                p.treeLayer = layer;
            }
        }
        const Transform& t = *p.transform;
        const std::uint64_t version = t.Version();
        if (version == p.syncedVersion)
        {
            continue;
        }
        p.syncedVersion = version;
        const Vector3 s = glm::abs(t.GetLossyScale());
        if (glm::any(glm::greaterThan(glm::abs(s - p.syncedScale), Vector3(1e-5f))))
        {
            // The shape's size depends on the scale: rebuild it in place.
            world.removeCollisionObject(p.object.get());
            BuildShape(p);
            p.object->setCollisionShape(p.shape.get());
            AddToWorld(p);
            MarkBodyDirtyFor(p.dynamicBody ? p.rigidbody : nullptr);
        }
        // Written in place: setWorldTransform also counts a revision on a further cache line of
        // the object, which nothing here or in the library reads.
        const btTransform pose = PoseOf(p, t);
        p.object->getWorldTransform() = pose;
        ComputeBounds(p, pose);
        if (forQuery)
        {
            broadphase.setAabb(p.object->getBroadphaseHandle(), p.boxMin, p.boxMax, &dispatcher);
        }
        Wake(p);
    }
    if (checkLayers)
    {
        layersCheckedAt = GameObject::LayerStamp();
    }
    if (simulatedBodies == 0)
    {
        return; // kinematic bodies only: nothing of theirs is in the Bullet world
    }
    for (auto& b : bodies)
    {
        if (b->body && !forQuery)
        {
            broadphase.SetLayer(b->body->getBroadphaseHandle(), LayerOf(b.get()));
        }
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

void PhysicsWorld::Impl::Simulate(float dt)
{
    dispatcher.touching.clear();
    dispatcher.resting.clear();
    if (simulatedBodies > 0 && dt > 0.0f)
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
        p->asleep = true;
    }
    awake.clear();
}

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
    im.DispatchEvents();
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

} // namespace engine
