/*
 * Lists the enabled renderers beside an array of what drawing reads of each, matched by index.
 * OnEnable adds an entry and OnDisable removes it; m_listIndex ties a renderer to its slot, with
 * -1 meaning unlisted. Material changes reach the entry at once, while mesh and layer changes show
 * only as moved stamps until DrawEntries catches up, so entries should be read through that call.
 */
#include "engine/render/MeshRenderer.h"

#include "detail/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

#include <cassert>

namespace engine
{

namespace
{
/// The enabled renderers and, at the same index, what the walk reads of each.
struct List : detail::DrawList<MeshRenderer, MeshDrawEntry>
{
    std::uint64_t meshStamp = 0;  ///< MeshFilter::ChangeStamp() when every entry's mesh was found
    std::uint64_t layerStamp = 0; ///< GameObject::LayerStamp() when every entry's layer was read
};

List& TheList()
{
    static List list;
    return list;
}

// The layer must be 0 to 31, since shifting by 32 or more is undefined; layer 5 gives 32.
std::uint32_t LayerBit(const GameObject& go) { return std::uint32_t{1} << go.GetLayer(); }
} // namespace

MeshRenderer::~MeshRenderer() { OnDisable(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    m_shared = std::move(material);
    // Any own instance is given up, so the next GetMaterial clones the new material.
    m_instanced = false;
    UpdateEntryMaterial();
}

Material& MeshRenderer::GetMaterial()
{
    if (!m_instanced)
    {
        m_shared = m_shared ? m_shared->Clone() : std::make_shared<Material>();
        m_instanced = true;
        UpdateEntryMaterial();
    }
    return *m_shared;
}

void MeshRenderer::UpdateEntryMaterial()
{
    if (m_listIndex >= 0)
    {
        // The entry holds a raw pointer, which could dangle once m_shared lets go of the old
        // material.
        TheList().entries[static_cast<std::size_t>(m_listIndex)].material = m_shared.get();
    }
}

MeshFilter* MeshRenderer::Filter()
{
    MeshFilter* filter = m_filter.Get();
    if (filter == nullptr)
    {
        // A missing filter is not remembered: the search runs again on each call until one is
        // found.
        filter = GetComponent<MeshFilter>();
        m_filter = filter;
    }
    return filter;
}

const Mesh* MeshRenderer::DrawnMesh()
{
    MeshFilter* filter = Filter();
    return filter ? filter->GetMesh().get() : nullptr;
}

void MeshRenderer::OnEnable()
{
    if (m_listIndex >= 0)
    {
        return;
    }
    List& list = TheList();
    // A new entry is read now; entries already listed catch up with later changes in DrawEntries.
    if (list.renderers.empty())
    {
        list.meshStamp = MeshFilter::ChangeStamp();
        list.layerStamp = GameObject::LayerStamp();
    }
    MeshDrawEntry entry;
    entry.transform = &GetTransform();
    entry.material = m_shared.get();
    entry.mesh = DrawnMesh();
    entry.layerBit = LayerBit(GetGameObject());
    m_listIndex = list.Add(this, entry);
}

void MeshRenderer::OnDisable()
{
    if (m_listIndex < 0)
    {
        return;
    }
    // The renderer returned takes over this index. Our own is cleared last, so it ends at -1 even
    // if that renderer is this one.
    TheList().Remove(m_listIndex)->m_listIndex = m_listIndex;
    m_listIndex = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return TheList().renderers; }

const std::vector<MeshDrawEntry>& MeshRenderer::DrawEntries()
{
    List& list = TheList();
    const std::size_t count = list.renderers.size();
    // One changed filter refreshes every listed mesh, while an unchanged stamp costs a single
    // comparison.
    if (list.meshStamp != MeshFilter::ChangeStamp())
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            list.entries[i].mesh = list.renderers[i]->DrawnMesh();
        }
        list.meshStamp = MeshFilter::ChangeStamp();
    }
    if (list.layerStamp != GameObject::LayerStamp())
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            list.entries[i].layerBit = LayerBit(list.renderers[i]->GetGameObject());
        }
        list.layerStamp = GameObject::LayerStamp();
    }
#ifndef NDEBUG
    for (std::size_t i = 0; i < count; ++i)
    {
        // Listed means enabled on an active object: the walk need not ask the objects.
        assert(list.renderers[i]->GetGameObject().ActiveInHierarchy());
        assert(list.entries[i].material == list.renderers[i]->ActiveMaterial());
    }
#endif
    return list.entries;
}

} // namespace engine
