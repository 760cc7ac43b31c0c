// A navigation surface: collects the walkable geometry of its object and its children (solid box
// and mesh colliders, spline meshes, and whatever registered geometry sources add, e.g. render
// meshes) and hands it to the NavMeshWorld, which builds one combined mesh over all enabled
// surfaces, so agents walk from one surface onto another where they touch or overlap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/TriangleMesh.h"

#include <functional>
#include <memory>

namespace engine
{

struct NavGeometry;

/// Which objects a surface collects.
enum class NavMeshCollectObjects
{
    Children, ///< this object and everything below it (the default)
    All       ///< every active object in the loaded scenes
};

/// Receives one mesh (local space) and the matrix that takes it to world space.
using NavGeometrySink = std::function<void(const TriangleMesh& mesh, const Matrix4& localToWorld)>;
/// Adds the meshes of one object to a surface being collected (for example its render mesh).
using NavGeometrySource = std::function<void(const GameObject& object, const NavGeometrySink& sink)>;

class NavMeshSurface final : public Component
{
public:
    /// A surface collecting every layer from its object and children, colliders and meshes.
    NavMeshSurface();
    ~NavMeshSurface() override;

    /// Objects on layers outside this mask are left out (default: every layer).
    LayerMask GetLayerMask() const { return m_layerMask; }
    void SetLayerMask(LayerMask mask) { m_layerMask = mask; }
    NavMeshCollectObjects GetCollectObjects() const { return m_collect; }
    void SetCollectObjects(NavMeshCollectObjects collect) { m_collect = collect; }
    /// Whether solid box and mesh colliders count as geometry (default true; triggers never do).
    bool GetUseColliders() const { return m_useColliders; }
    void SetUseColliders(bool use) { m_useColliders = use; }
    /// Whether meshes (spline meshes and registered sources) count as geometry (default true).
    bool GetUseMeshes() const { return m_useMeshes; }
    void SetUseMeshes(bool use) { m_useMeshes = use; }

    /// Collects the geometry now and has the world rebuild its combined mesh before the next
    /// navigation query or step. Returns false (with a log line) when nothing walkable was found.
    bool BuildNavMesh();
    /// Drops this surface's geometry from the combined mesh.
    void RemoveData();
    /// True once BuildNavMesh collected something.
    bool HasData() const;
    /// Triangles collected by the last BuildNavMesh.
    std::size_t TriangleCount() const;
    /// The triangles collected by the last BuildNavMesh, in world space (for debug views and tools).
    TriangleMesh CollectedGeometry() const;

    /// Adds a mesh source for every surface (the renderer registers one for its meshes). Returns an
    /// id for RemoveGeometrySource.
    static int AddGeometrySource(NavGeometrySource source);
    /// Removes a source added by AddGeometrySource.
    static void RemoveGeometrySource(int id);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    void Collect(NavGeometry& out) const;

    std::unique_ptr<NavGeometry> m_geometry;
    LayerMask m_layerMask;
    NavMeshCollectObjects m_collect = NavMeshCollectObjects::Children;
    bool m_useColliders = true;
    bool m_useMeshes = true;
    bool m_registered = false;
};

} // namespace engine
