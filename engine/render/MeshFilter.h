// Holds the mesh a GameObject shows; its MeshRenderer draws it. Shares the mesh (several
// filters may show one mesh, which is what lets the renderer draw them instanced).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

class MeshFilter : public Component
{
public:
    /// The mesh shown (may be null: nothing is drawn).
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
