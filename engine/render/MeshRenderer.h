// Draws the mesh of the MeshFilter on the same object with a material. The shared material is
// common to many renderers; GetMaterial() gives this renderer its own instance (copied on first
// call), as per-object colour changes need. Enabled renderers are listed for the renderer to
// walk each frame, with what that walk reads of each (its transform, material, mesh and layer)
// kept side by side in one array, so the walk visits neither the renderers nor their objects;
// the component itself never calls a graphics API.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Transform;

/// What the batch builder needs of one enabled renderer, kept in step with the renderer.
struct MeshDrawEntry
{
    const Transform* transform = nullptr; ///< the object's transform (it never changes)
    const Material* material = nullptr;   ///< the material drawn (may be null)
    const Mesh* mesh = nullptr;           ///< the filter's mesh (may be null)
    std::uint32_t layerBit = 1;           ///< 1 << the object's layer
};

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
    /// The mesh the filter on the same object shows, or null.
    const Mesh* DrawnMesh();

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer on an active object (unordered).
    static const std::vector<MeshRenderer*>& All();
    /// What the walk reads of each renderer in All(), at the same index, brought up to date with
    /// the filters and the objects' layers first (one pass over the renderers when a filter or a
    /// layer changed since the last call, none otherwise).
    static const std::vector<MeshDrawEntry>& DrawEntries();

private:
    void UpdateEntryMaterial();

    std::shared_ptr<Material> m_shared;
    bool m_instanced = false;
    Ref<MeshFilter> m_filter;
    int m_listIndex = -1;
};

} // namespace engine
