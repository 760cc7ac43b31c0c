// The world's broadphase: a tree per layer, trees paired only where their layers meet, pairs
// dropped once their pair boxes part. A proxy's pair box follows the rules of Bullet's own leaves:
// placed at its object's box, kept while the box stays inside it, else regrown with Bullet's
// margin; one that rested a pass (Bullet files it with the fixed objects) or jumped clear of itself
// is placed at the box again. The tree leaf holding it is wider still and moves only when the pair
// box leaves it, so a walking crowd touches its tree every few steps rather than every step.
#include "detail/LayeredBroadphase.h"

#include "engine/physics/PhysicsLayers.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h> // gDbvtMargin, the margin Bullet grows moving leaves by
#include <LinearMath/btAabbUtil2.h>
#include <algorithm>

namespace engine
{

namespace
{
LayeredProxy* Cast(btBroadphaseProxy* p) { return static_cast<LayeredProxy*>(p); }

static_assert(sizeof(LayeredProxy) == 128, "a proxy takes two cache lines; the step asks for both ahead");

int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

/// A leaf whose box was last set two or more passes ago has rested: Bullet moves it to its tree
/// of fixed objects, and its next move places the leaf at the new box exactly.
constexpr std::uint64_t kRestPasses = 2;

/// How far a moved tree leaf reaches beyond its pair box, world units: a character walking 5 units
/// a second keeps its leaf some six steps.
constexpr btScalar kTreeMargin = 0.5f;

btDbvtVolume TreeBox(const btDbvtVolume& pairBox)
{
    btDbvtVolume v = pairBox;
    v.Expand(btVector3(kTreeMargin, kTreeMargin, kTreeMargin));
    return v;
}

bool SameBox(const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins() == b.Mins() && a.Maxs() == b.Maxs(); }

/// Offers every pair whose pair boxes overlap to the pair cache (and so to the world's pair filter).
struct PairCollector final : btDbvt::ICollide
{
    explicit PairCollector(btOverlappingPairCache& pairs) : pairs(pairs) {}
    btOverlappingPairCache& pairs;

    void Process(const btDbvtNode* a, const btDbvtNode* b) override
    {
        auto* pa = static_cast<LayeredProxy*>(a->data);
        auto* pb = static_cast<LayeredProxy*>(b->data);
        if (a != b && Intersect(pa->pairBox, pb->pairBox))
        {
            pairs.addOverlappingPair(pa, pb);
        }
    }
};

/// Hands each proxy whose pair box a box test reaches to the caller's callback.
struct BoxVisitor final : btDbvt::ICollide
{
    BoxVisitor(btBroadphaseAabbCallback& callback, const btDbvtVolume& box) : callback(callback), box(box) {}
    btBroadphaseAabbCallback& callback;
    btDbvtVolume box;

    void Process(const btDbvtNode* leaf) override
    {
        auto* proxy = static_cast<LayeredProxy*>(leaf->data);
        if (Intersect(proxy->pairBox, box))
        {
            callback.process(proxy);
        }
    }
};

/// Hands each proxy whose pair box the ray (grown by the swept box) reaches to the caller's
/// callback: the wider tree leaves alone would hand on more shapes to test than Bullet does.
struct RayVisitor final : btDbvt::ICollide
{
    RayVisitor(btBroadphaseRayCallback& callback, const btVector3& from, const btVector3& aabbMin,
               const btVector3& aabbMax)
        : callback(callback), from(from), aabbMin(aabbMin), aabbMax(aabbMax)
    {
    }
    btBroadphaseRayCallback& callback;
    btVector3 from, aabbMin, aabbMax;

    void Process(const btDbvtNode* leaf) override
    {
        auto* proxy = static_cast<LayeredProxy*>(leaf->data);
        const btVector3 bounds[2] = {proxy->pairBox.Mins() - aabbMax, proxy->pairBox.Maxs() - aabbMin};
        btScalar t = 0;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, t, 0, callback.m_lambda_max))
        {
            callback.process(proxy);
        }
    }
};
} // namespace

LayeredBroadphase::LayeredBroadphase(LayerOfClient layerOf) : m_layerOf(layerOf) {}

LayeredBroadphase::~LayeredBroadphase()
{
    // The world removes every object (and so every proxy) before its broadphase goes.
    for (btBroadphaseProxy* p : m_dead)
    {
        delete Cast(p);
    }
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/)
{
    auto* proxy = new LayeredProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++m_nextUid;
    proxy->layer = ClampLayer(m_layerOf(userPtr));
    proxy->pairBox = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // A new leaf fits its box: objects that never move keep tight leaves (ray casts test fewer).
    proxy->leaf = m_trees[proxy->layer].insert(proxy->pairBox, proxy);
    proxy->movedAtPass = m_passes;
    m_movedNow.push_back(proxy);
    m_changed |= 1u << proxy->layer;
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher)
{
    LayeredProxy* proxy = Cast(absProxy);
    m_trees[proxy->layer].remove(proxy->leaf);
    proxy->leaf = nullptr;
    m_pairs.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    // The moved lists may still name it: it is freed once they cannot.
    proxy->dead = true;
    proxy->diedAtPass = m_passes;
    m_dead.push_back(proxy);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/)
{
    LayeredProxy* proxy = Cast(absProxy);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    const bool rested = m_passes - proxy->movedAtPass >= kRestPasses;
    if (proxy->movedAtPass != m_passes) // else already listed in this interval
    {
        m_movedNow.push_back(proxy);
    }
    proxy->movedAtPass = m_passes;
    if (rested || !Intersect(proxy->pairBox, box))
    {
        SetPairBox(*proxy, box); // placed at the box exactly
    }
    else if (!proxy->pairBox.Contain(box))
    {
        btDbvtVolume grown = box;
        grown.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        SetPairBox(*proxy, grown);
    }
}

void LayeredBroadphase::SetPairBox(btBroadphaseProxy& absProxy, const btDbvtVolume& pairBox)
{
    LayeredProxy& proxy = *Cast(&absProxy);
    if (SameBox(proxy.pairBox, pairBox))
    {
        return;
    }
    proxy.pairBox = pairBox;
    m_changed |= 1u << proxy.layer;
    if (!proxy.leaf->volume.Contain(pairBox))
    {
        btDbvtVolume leafBox = TreeBox(pairBox);
        m_trees[proxy.layer].update(proxy.leaf, leafBox);
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::MoveToLayer(btBroadphaseProxy* absProxy, int layer)
{
    LayeredProxy* proxy = Cast(absProxy);
    layer = ClampLayer(layer);
    if (!proxy || proxy->layer == layer)
    {
        return;
    }
    const btDbvtVolume leafBox = proxy->leaf->volume;
    m_trees[proxy->layer].remove(proxy->leaf);
    proxy->layer = layer;
    proxy->leaf = m_trees[layer].insert(leafBox, proxy);
    m_changed |= 1u << layer;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax)
{
    RayVisitor visitor(rayCallback, rayFrom, aabbMin, aabbMax);
    for (const btDbvt& tree : m_trees)
    {
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                             rayCallback.m_lambda_max, aabbMin, aabbMax, m_rayStack, visitor);
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback)
{
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    BoxVisitor visitor(callback, box);
    for (const btDbvt& tree : m_trees)
    {
        tree.collideTV(tree.m_root, box, visitor);
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    // Leaves set before the last pass and not since have rested: Bullet files them with its fixed
    // objects at their objects' boxes.
    constexpr std::size_t kAhead = 8; // a crowd's proxies lie apart: ask for them a few turns ahead
    for (std::size_t i = 0; i < m_movedLast.size(); ++i)
    {
        if (i + kAhead < m_movedLast.size())
        {
            __builtin_prefetch(reinterpret_cast<const char*>(m_movedLast[i + kAhead]) + 64);
        }
        LayeredProxy* proxy = Cast(m_movedLast[i]);
        if (proxy->dead || proxy->movedAtPass + 1 != m_passes)
        {
            continue;
        }
        SetPairBox(*proxy, btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax));
    }
    m_movedLast.swap(m_movedNow);
    m_movedNow.clear();
    ++m_passes;
    std::erase_if(m_dead,
                  [this](btBroadphaseProxy* p)
                  {
                      // Two passes on, neither list can name it.
                      if (Cast(p)->diedAtPass + 2 > m_passes)
                      {
                          return false;
                      }
                      delete Cast(p);
                      return true;
                  });
    if (m_changed == 0)
    {
        return; // no pair box changed: every pair is already known
    }
    PairCollector collector(m_pairs);
    for (int i = 0; i < kLayers; ++i)
    {
        if (!m_trees[i].m_root)
        {
            continue;
        }
        if (m_changed & (1u << i))
        {
            m_trees[i].optimizeIncremental(1);
        }
        for (int j = i; j < kLayers; ++j)
        {
            const bool changed = (m_changed & ((1u << i) | (1u << j))) != 0;
            if (changed && m_trees[j].m_root && !LayersIgnored(i, j))
            {
                m_trees[i].collideTTpersistentStack(m_trees[i].m_root, m_trees[j].m_root, collector);
            }
        }
    }
    m_changed = 0;
    // Pairs whose boxes parted go; removing one moves the last pair into its slot.
    btBroadphasePairArray& pairs = m_pairs.getOverlappingPairArray();
    for (int k = 0; k < pairs.size();)
    {
        LayeredProxy* a = Cast(pairs[k].m_pProxy0);
        LayeredProxy* b = Cast(pairs[k].m_pProxy1);
        if (Intersect(a->pairBox, b->pairBox))
        {
            ++k;
        }
        else
        {
            m_pairs.removeOverlappingPair(a, b, dispatcher);
        }
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    bool any = false;
    btDbvtVolume bounds;
    for (const btDbvt& tree : m_trees)
    {
        if (tree.m_root)
        {
            if (any)
            {
                Merge(bounds, tree.m_root->volume, bounds);
            }
            else
            {
                bounds = tree.m_root->volume;
                any = true;
            }
        }
    }
    if (!any)
    {
        aabbMin = aabbMax = btVector3(0, 0, 0);
        return;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

} // namespace engine
