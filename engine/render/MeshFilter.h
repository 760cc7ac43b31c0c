// Holds the mesh a GameObject shows; its MeshRenderer draws it. Shares the mesh (several
// filters may show one mesh, which is what lets the renderer draw them instanced). Every filter
// made, destroyed or given another mesh advances one stamp, so renderers may keep the mesh they
// found until it changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace engine
{

class MeshFilter : public Component
{
public:
    MeshFilter() { ++s_changeStamp; }
    ~MeshFilter() override { ++s_changeStamp; }

    /// The mesh shown (may be null: nothing is drawn).
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh)
    {
        m_mesh = std::move(mesh);
        ++s_changeStamp;
    }

    /// Advances whenever any filter is made, destroyed or shows another mesh (never 0).
    static std::uint64_t ChangeStamp() { return s_changeStamp; }

private:
    static inline std::uint64_t s_changeStamp = 1;
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
