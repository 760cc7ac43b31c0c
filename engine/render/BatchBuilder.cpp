#include "engine/render/BatchBuilder.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

namespace engine
{

namespace
{
// How many renderers ahead the walk asks for the lines of a transform that reading its world
// matrix touches: far enough that a fetch from main memory lands before the walk gets there,
// near enough that it is still cached.
constexpr std::size_t kTransformAhead = 8;
} // namespace

std::size_t BatchBuilder::RecentSlot(const Mesh* mesh, const Material* material)
{
    const auto a = reinterpret_cast<std::uintptr_t>(mesh);
    const auto b = reinterpret_cast<std::uintptr_t>(material);
    return static_cast<std::size_t>(((a >> 4) * 0x9E3779B97F4A7C15ull ^ (b >> 4)) * 0xBF58476D1CE4E5B9ull >> 58) &
           (kRecentSlots - 1);
}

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
    // Pairs of mesh and material seen this frame and their batch: most renderers find theirs here
    // without hashing. A material's signature may have changed since the last frame, so this is
    // forgotten each time.
    for (Recent& r : m_recent)
    {
        r = Recent{};
    }
    m_instances = 0;
    m_lastMaterial = nullptr;
    const Matrix4 view = camera.WorldToCameraMatrix();
    const auto cullingMask = static_cast<std::uint32_t>(camera.cullingMask);
    const std::vector<MeshDrawEntry>& entries = MeshRenderer::DrawEntries();
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The entries lie in one array; the transforms they point to lie in their arena, mostly in
        // the same order but with other transforms between: ask for them a few entries ahead.
        if (i + kTransformAhead < count)
        {
            Transform::Prefetch(*entries[i + kTransformAhead].transform);
        }
        const MeshDrawEntry& e = entries[i];
        if (e.material && e.mesh && (cullingMask & e.layerBit) != 0)
        {
            Add(e.mesh, e.material, e.transform->LocalToWorld(), view);
        }
    }
    const std::vector<SkinDrawEntry>& skins = SkinnedMeshRenderer::DrawEntries();
    for (std::size_t i = 0; i < skins.size(); ++i)
    {
        if (i + kTransformAhead < skins.size())
        {
            Transform::Prefetch(*skins[i + kTransformAhead].transform);
            __builtin_prefetch(skins[i + kTransformAhead].renderer);
        }
        const SkinDrawEntry& e = skins[i];
        const Material* mat = e.renderer->ActiveMaterial();
        if (!mat || (cullingMask & e.layerBit) == 0)
        {
            continue;
        }
        e.renderer->BonesToWorld(e.transform->LocalToWorld(), m_boneScratch);
        const std::vector<SkinBone>& bones = e.renderer->Bones();
        for (std::size_t b = 0; b < bones.size(); ++b)
        {
            if (bones[b].mesh)
            {
                Add(bones[b].mesh, mat, m_boneScratch[b], view);
            }
        }
    }
}

void BatchBuilder::Add(const Mesh* drawn, const Material* mat, const Matrix4& m, const Matrix4& view)
{
    // Parts drawn one after another mostly share a material (a figure's, a crowd's).
    if (mat != m_lastMaterial)
    {
        m_lastMaterial = mat;
        m_tint = mat->InstanceColor();
        m_transparent = mat->Queue() == RenderQueue::Transparent;
    }
    Recent& recent = m_recent[RecentSlot(drawn, mat)];
    if (recent.mesh != drawn || recent.material != mat)
    {
        const Key key{drawn->Id(), mat->BatchSignature()};
        auto [it, inserted] = m_index.try_emplace(key, m_batches.size());
        if (inserted)
        {
            m_batches.emplace_back();
        }
        recent = Recent{drawn, mat, it->second};
    }
    MeshBatch& b = m_batches[recent.batch];
    b.mesh = drawn;
    b.material = mat;
    b.transparent = m_transparent;
    InstanceData& d = b.instances.emplace_back();
    std::memcpy(d.model, &m[0][0], sizeof d.model);
    d.color[0] = m_tint.r;
    d.color[1] = m_tint.g;
    d.color[2] = m_tint.b;
    d.color[3] = m_tint.a;
    if (m_transparent)
    {
        b.depths.push_back((view * m[3]).z);
    }
    ++m_instances;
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
            BackToFront(b.depths, m_sortOrder, m_sortScratch);
            m_instanceScratch.resize(b.instances.size());
            for (std::size_t k = 0; k < m_sortOrder.size(); ++k)
            {
                m_instanceScratch[k] = b.instances[m_sortOrder[k]];
            }
            b.instances.swap(m_instanceScratch);
            b.sortDepth = b.depths[m_sortOrder.front()];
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
