// Draws the mesh of the MeshFilter on the same object with a material. The shared material is
// common to many renderers; GetMaterial() gives this renderer its own instance (copied on first
// call), as per-object colour changes need. Enabled renderers are listed for the renderer to
// walk each frame; the component itself never calls a graphics API.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine
{

class MeshFilter;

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

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer on an active object (unordered).
    static const std::vector<MeshRenderer*>& All();

private:
    std::shared_ptr<Material> m_shared;
    bool m_instanced = false;
    Ref<MeshFilter> m_filter;
    int m_listIndex = -1;
};

} // namespace engine
