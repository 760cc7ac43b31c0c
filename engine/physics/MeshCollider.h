// A mesh collider: a triangle mesh given at run time (positions and indices in local space),
// scaled and turned with its object. Static or kinematic only: a dynamic rigid body ignores it.
// The collider keeps its own copy of the mesh; callers may drop theirs after SetMesh.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

#include <span>

namespace engine
{

class MeshCollider final : public Collider
{
public:
    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    /// Replaces the mesh. A mesh whose indices are not whole triangles or name missing vertices
    /// is refused with a log line; the previous mesh stays. Returns whether it was taken.
    bool SetMesh(std::span<const Vector3> positions, std::span<const std::uint32_t> indices);
    /// Same, from a TriangleMesh.
    bool SetMesh(const TriangleMesh& mesh) { return SetMesh(mesh.positions, mesh.indices); }
    /// Removes the mesh (the collider then hits nothing).
    void ClearMesh();
    /// The current mesh (local space).
    const TriangleMesh& GetMesh() const { return m_mesh; }

private:
    TriangleMesh m_mesh;
};

} // namespace engine
