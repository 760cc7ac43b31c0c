// The physics world's queries: ray casts (nearest hit or every hit) against the collider proxies,
// filtered by layer mask and trigger setting, after bringing every proxy up to date with its
// transform. Queries never start or end trigger contacts.
#include "detail/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine
{

using namespace physics_detail;

namespace
{
constexpr float kMaxRayLength = 100000.0f;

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

} // namespace engine
