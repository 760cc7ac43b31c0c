// Draws the mesh of the MeshFilter on the same object with a material. The shared material is
// common to many renderers; GetMaterial() gives this renderer its own instance (copied on first
// call), as per-object colour changes need. Enabled renderers are listed for the renderer to
// walk each frame; the component itself never calls a graphics API.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

#include <memory>
#include <vector>

namespace engine
{

class MeshRenderer : public Component
{
public:
    ~MeshRenderer() override;

    /// The material shared with other renderers.
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_shared; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material instance (made from the shared one on first call).
    Material& GetMaterial();
    /// True once GetMaterial made an instance.
    bool HasMaterialInstance() const { return m_instanced; }
    /// The material drawn: the instance if any, else the shared one (may be null).
    const Material* ActiveMaterial() const { return m_shared.get(); }

    /// The filter on the same object (looked up once and cached).
    MeshFilter* Filter();
    /// The mesh the filter on the same object shows, or null; kept until a filter changes, so
    /// the renderer's walk over every renderer need not visit the filters.
    const Mesh* DrawnMesh()
    {
        if (m_meshStamp != MeshFilter::ChangeStamp())
        {
            RefreshMesh();
        }
        return m_mesh;
    }

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer on an active object (unordered).
    static const std::vector<MeshRenderer*>& All();

private:
    void RefreshMesh();

    std::shared_ptr<Material> m_shared;
    const Mesh* m_mesh = nullptr;  ///< the filter's mesh as of m_meshStamp
    std::uint64_t m_meshStamp = 0; ///< MeshFilter::ChangeStamp() when m_mesh was found
    bool m_instanced = false;
    Ref<MeshFilter> m_filter;
    int m_listIndex = -1;
};

} // namespace engine
