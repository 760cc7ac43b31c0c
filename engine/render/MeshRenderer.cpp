#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine
{

namespace
{
std::vector<MeshRenderer*>& List()
{
    static std::vector<MeshRenderer*> list;
    return list;
}
} // namespace

MeshRenderer::~MeshRenderer() { OnDisable(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    m_shared = std::move(material);
    m_instanced = false;
}

Material& MeshRenderer::GetMaterial()
{
    if (!m_instanced)
    {
        m_shared = m_shared ? m_shared->Clone() : std::make_shared<Material>();
        m_instanced = true;
    }
    return *m_shared;
}

MeshFilter* MeshRenderer::Filter()
{
    MeshFilter* filter = m_filter.Get();
    if (filter == nullptr)
    {
        filter = GetComponent<MeshFilter>();
        m_filter = filter;
    }
    return filter;
}

void MeshRenderer::RefreshMesh()
{
    MeshFilter* filter = Filter();
    m_mesh = filter ? filter->GetMesh().get() : nullptr;
    m_meshStamp = MeshFilter::ChangeStamp();
}

void MeshRenderer::OnEnable()
{
    if (m_listIndex < 0)
    {
        m_listIndex = static_cast<int>(List().size());
        List().push_back(this);
    }
}

void MeshRenderer::OnDisable()
{
    if (m_listIndex < 0)
    {
        return;
    }
    auto& list = List();
    MeshRenderer* last = list.back();
    list[m_listIndex] = last;
    last->m_listIndex = m_listIndex;
    list.pop_back();
    m_listIndex = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

} // namespace engine
