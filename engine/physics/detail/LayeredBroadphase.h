// Private to engine/physics: the world's broadphase, one Bullet bounding-volume tree per layer.
// Trees are paired only where the layer-collision settings let their layers meet, so a crowd on a
// layer that ignores itself and the ground is never paired within itself or with the ground.
// Pairs are decided by boxes that grow, rest and part exactly as the leaves of Bullet's own
// two-tree broadphase, so the same pairs exist step by step; the tree leaves around them are wider
// and move less often. The world's pair filter and narrow phase decide what touches.
#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine
{

/// A proxy with its leaf and the layer whose tree holds it (on two whole cache lines).
struct alignas(64) LayeredProxy final : btBroadphaseProxy
{
    LayeredProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask)
    {
    }
    // The library's proxies allocate themselves 16-byte aligned; these take their whole lines.
    static void* operator new(std::size_t bytes) { return ::operator new (bytes, std::align_val_t{64}); }
    static void operator delete(void* proxy) noexcept { ::operator delete (proxy, std::align_val_t{64}); }
    btDbvtNode* leaf = nullptr; ///< its volume holds pairBox
    btDbvtVolume pairBox;       ///< the box pairs are decided by (Bullet's leaf)
    int layer = 0;
    std::uint64_t movedAtPass = 0; ///< pair passes completed when the box was last set
    std::uint64_t diedAtPass = 0;
    bool dead = false;
};

class LayeredBroadphase final : public btBroadphaseInterface
{
public:
    /// The layer (0..31) of a proxy's client object, asked once when its proxy is made.
    using LayerOfClient = int (*)(const void* clientObject);

    explicit LayeredBroadphase(LayerOfClient layerOf);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    /// Moves the proxy to the tree of `layer` when its object changed layer; its pairs stay.
    void SetLayer(btBroadphaseProxy* proxy, int layer)
    {
        if (static_cast<const LayeredProxy*>(proxy)->layer != layer)
        {
            MoveToLayer(proxy, layer);
        }
    }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    /// Pairs every changed tree with the trees its layer meets, then drops pairs whose pair boxes
    /// no longer overlap. Nothing happens in a step where no pair box changed.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    static constexpr int kLayers = 32;

    void MoveToLayer(btBroadphaseProxy* proxy, int layer);
    /// Sets the box the proxy's pairs are decided by, moving its tree leaf when the box leaves it.
    void SetPairBox(btBroadphaseProxy& proxy, const btDbvtVolume& pairBox);

    LayerOfClient m_layerOf;
    std::array<btDbvt, kLayers> m_trees;
    std::uint32_t m_changed = 0; ///< bit per layer: a pair box in that tree changed or arrived this step
    btHashedOverlappingPairCache m_pairs;
    int m_nextUid = 0;
    std::uint64_t m_passes = 0;                  ///< pair passes run so far (one per collision step)
    std::vector<btBroadphaseProxy*> m_movedNow;  ///< proxies whose box was set since the last pass
    std::vector<btBroadphaseProxy*> m_movedLast; ///< proxies whose box was set in the interval before
    std::vector<btBroadphaseProxy*> m_dead;      ///< destroyed proxies the lists may still name

    btAlignedObjectArray<const btDbvtNode*> m_rayStack;
};

} // namespace engine
