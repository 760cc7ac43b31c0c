#include "engine/render/BatchBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstring>

namespace engine
{

namespace
{
// How many renderers ahead each stage of the walk asks for its memory: far enough that a fetch
// from main memory lands before the walk gets there, near enough that it is still cached.
constexpr std::size_t kRendererAhead = 16;
constexpr std::size_t kObjectAhead = 10;
constexpr std::size_t kTransformAhead = 5;

void PrefetchBytes(const void* at, std::size_t bytes)
{
    const char* from = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
    {
        __builtin_prefetch(from + offset);
    }
}
} // namespace

void BatchBuilder::Build(const Camera& camera)
{
    // Stale world matrices are brought up to date in one pass in memory order, not one renderer
    // after another through a crowd scattered over the heap.
    Transform::RefreshWorldMatrices();
    // Forget old batches now and then so the index does not grow without bound.
    if (m_batches.size() > 4096)
    {
        m_index.clear();
        m_batches.clear();
    }
    for (MeshBatch& b : m_batches)
    {
        b.instances.clear();
        b.depths.clear();
        b.mesh = nullptr;
    }
    m_instances = 0;
    Matrix4 view = camera.WorldToCameraMatrix();
    Key lastKey{0, 0};
    std::size_t lastIndex = static_cast<std::size_t>(-1);
    const std::vector<MeshRenderer*>& all = MeshRenderer::All();
    const std::size_t count = all.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The renderers, their objects and transforms lie scattered in memory: ask for them a few
        // renderers ahead, one hop per stage, so that a large crowd does not wait on each in turn.
        if (i + kRendererAhead < count)
        {
            PrefetchBytes(all[i + kRendererAhead], sizeof(MeshRenderer));
        }
        if (i + kObjectAhead < count)
        {
            PrefetchBytes(&all[i + kObjectAhead]->GetGameObject(), sizeof(GameObject));
        }
        if (i + kTransformAhead < count)
        {
            Transform::Prefetch(all[i + kTransformAhead]->GetGameObject().GetTransform());
        }
        MeshRenderer* r = all[i];
        const Material* mat = r->ActiveMaterial();
        const Mesh* drawn = r->DrawnMesh();
        if (!mat || !drawn)
        {
            continue;
        }
        const GameObject& go = r->GetGameObject();
        if (!go.ActiveInHierarchy() || ((camera.cullingMask >> go.GetLayer()) & 1) == 0)
        {
            continue;
        }
        const Mesh& mesh = *drawn;
        Key key{mesh.Id(), mat->BatchSignature()};
        if (!(key == lastKey) || lastIndex >= m_batches.size())
        {
            // Renderers of one figure come in runs of the same batch: look up only on a change.
            auto [it, inserted] = m_index.try_emplace(key, m_batches.size());
            if (inserted)
            {
                m_batches.emplace_back();
            }
            lastKey = key;
            lastIndex = it->second;
        }
        MeshBatch& b = m_batches[lastIndex];
        b.mesh = &mesh;
        b.material = mat;
        b.transparent = mat->Queue() == RenderQueue::Transparent;
        const Matrix4& m = r->GetTransform().LocalToWorld();
        InstanceData& d = b.instances.emplace_back();
        std::memcpy(d.model, &m[0][0], sizeof d.model);
        Color c = mat->InstanceColor();
        d.color[0] = c.r;
        d.color[1] = c.g;
        d.color[2] = c.b;
        d.color[3] = c.a;
        if (b.transparent)
        {
            b.depths.push_back((view * m[3]).z);
        }
        ++m_instances;
    }
}

const std::vector<std::size_t>& BatchBuilder::Order(bool transparent)
{
    m_order.clear();
    for (std::size_t i = 0; i < m_batches.size(); ++i)
    {
        MeshBatch& b = m_batches[i];
        if (!b.mesh || b.instances.empty() || b.transparent != transparent)
        {
            continue;
        }
        if (transparent)
        {
            // Back to front inside the batch...
            m_sortScratch.resize(b.instances.size());
            for (std::size_t k = 0; k < m_sortScratch.size(); ++k)
            {
                m_sortScratch[k] = k;
            }
            std::sort(m_sortScratch.begin(), m_sortScratch.end(),
                      [&](std::size_t x, std::size_t y) { return b.depths[x] > b.depths[y]; });
            m_instanceScratch.resize(b.instances.size());
            for (std::size_t k = 0; k < m_sortScratch.size(); ++k)
            {
                m_instanceScratch[k] = b.instances[m_sortScratch[k]];
            }
            b.instances.swap(m_instanceScratch);
            b.sortDepth = b.depths[m_sortScratch.front()];
        }
        m_order.push_back(i);
    }
    if (transparent)
    {
        // ...and between batches, by their farthest instance.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](std::size_t a, std::size_t b) { return m_batches[a].sortDepth > m_batches[b].sortDepth; });
    }
    return m_order;
}

} // namespace engine
