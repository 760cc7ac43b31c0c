/*
 * Copies and checks a collider's triangle mesh, then swaps it in and marks the shape for
 * rebuilding.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine
{

bool MeshCollider::SetMesh(std::span<const Vector3> positions, std::span<const std::uint32_t> indices)
{
    // Filled aside so a refused mesh leaves m_mesh untouched, and so the spans may point into
    // m_mesh itself, as when GetMesh() is passed back in.
    TriangleMesh mesh;
    mesh.positions.assign(positions.begin(), positions.end());
    mesh.indices.assign(indices.begin(), indices.end());
    if (!mesh.IsValid())
    {
        Log::Error("MeshCollider '" + GetGameObject().GetName() + "': mesh refused (" + std::to_string(indices.size()) +
                   " indices over " + std::to_string(positions.size()) +
                   " vertices: not whole triangles, or an index names a missing vertex)");
        return false;
    }
    m_mesh = std::move(mesh);
    MarkShapeDirty();
    return true;
}

void MeshCollider::ClearMesh()
{
    m_mesh = {};
    MarkShapeDirty();
}

} // namespace engine
