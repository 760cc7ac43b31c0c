/*
 * Gathers triangles from game objects into one world-space soup per surface and tells the
 * NavMeshWorld when that soup changes. Collect walks the objects and passes each collider, spline
 * mesh or source mesh through a single sink, which transforms it and keeps its winding right. The
 * soup is a snapshot: objects moved later do not alter it until BuildNavMesh runs again. The
 * polygons themselves are made later by the world, from the soups of the surfaces registered with
 * it.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/spline/SplineMesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
// One list shared by all surfaces. Being a function-local static, it exists from the first call,
// so sources can be added during static initialisation too.
std::vector<std::pair<int, NavGeometrySource>>& Sources()
{
    static std::vector<std::pair<int, NavGeometrySource>> sources;
    return sources;
}
// Ids count up from 1, so a caller can use 0 for "no source".
int g_nextSourceId = 1;

/// The box's twelve triangles, wound so that the top faces up (walkable side).
TriangleMesh BoxMesh(const Vector3& center, const Vector3& size)
{
    const Vector3 h = size * 0.5f;
    TriangleMesh m;
    for (int i = 0; i < 8; ++i)
    {
        // Bit 0 of the corner number picks the x side, bit 1 the y side and bit 2 the z side:
        // corner 6 (binary 110) is at -x, +y, +z.
        m.positions.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Each face as a quad (a, b, c, d) with cross(b - a, c - a) pointing out of the box.
    const std::uint32_t faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2},
                                       {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Splits each quad along a-c, keeping its winding: the top face 2 6 7 3 gives triangles 2 6 7
    // and 2 7 3.
    for (const auto& f : faces)
    {
        m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    return m;
}
} // namespace

NavMeshSurface::NavMeshSurface() : m_geometry(std::make_unique<NavGeometry>()) {}

NavMeshSurface::~NavMeshSurface()
{
    // The world clears this flag when it is destroyed first, so a surface that outlives it does
    // nothing here.
    if (m_registered)
    {
        if (NavMeshWorld* world = NavMeshWorld::Current())
        {
            world->RemoveSurface(*this);
        }
    }
}

int NavMeshSurface::AddGeometrySource(NavGeometrySource source)
{
    Sources().emplace_back(g_nextSourceId, std::move(source));
    return g_nextSourceId++;
}

void NavMeshSurface::RemoveGeometrySource(int id)
{
    std::erase_if(Sources(), [id](const auto& s) { return s.first == id; });
}

void NavMeshSurface::Collect(NavGeometry& out) const
{
    const NavGeometrySink sink = [&out](const TriangleMesh& mesh, const Matrix4& toWorld)
    {
        if (!mesh.IsValid())
        {
            return;
        }
        // Mesh indices start at 0 for every mesh, so they are shifted by the vertices already
        // collected.
        const int base = int(out.vertices.size() / 3);
        for (const Vector3& p : mesh.positions)
        {
            const Vector4 w = toWorld * Vector4(p, 1.0f);
            out.vertices.insert(out.vertices.end(), {w.x, w.y, w.z});
        }
        // A mirroring scale flips the winding: flip it back so the walkable side stays up.
        const bool mirrored = glm::determinant(Matrix4(toWorld)) < 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        {
            const int a = base + int(mesh.indices[i]);
            const int b = base + int(mesh.indices[i + 1]);
            const int c = base + int(mesh.indices[i + 2]);
            // With scale (-1, 1, 1) the determinant is negative and triangle 0 1 2 is stored as 0
            // 2 1.
            out.triangles.insert(out.triangles.end(), {a, mirrored ? c : b, mirrored ? b : c});
        }
    };
    const auto visit = [&](const GameObject& go)
    {
        // The mask leaves out only this object's own geometry. The callback returns the same value
        // as for a collected object, so the walk itself does not change.
        if (!m_layerMask.Contains(go.GetLayer()))
        {
            return true;
        }
        // Colliders and meshes are independent: an object with both adds both, and the overlap
        // merges when the soup is voxelised.
        if (m_useColliders)
        {
            for (BoxCollider* box : go.GetComponents<BoxCollider>())
            {
                if (box->IsEnabled() && !box->IsTrigger())
                {
                    sink(BoxMesh(box->GetCenter(), box->GetSize()), go.GetTransform().LocalToWorld());
                }
            }
            for (MeshCollider* mc : go.GetComponents<MeshCollider>())
            {
                if (mc->IsEnabled() && !mc->IsTrigger())
                {
                    sink(mc->GetMesh(), go.GetTransform().LocalToWorld());
                }
            }
        }
        if (m_useMeshes)
        {
            for (SplineMesh* sm : go.GetComponents<SplineMesh>())
            {
                if (sm->IsEnabled())
                {
                    const SplineMeshData& data = sm->GetMesh();
                    TriangleMesh mesh{data.positions, data.indices};
                    sink(mesh, go.GetTransform().LocalToWorld());
                }
            }
            // Sources are called for each object that passes the mask and decide themselves what
            // to add. They must not add or remove sources from inside the call, as that would
            // invalidate this loop.
            for (const auto& [id, source] : Sources())
            {
                source(go, sink);
            }
        }
        return true;
    };
    if (m_collect == NavMeshCollectObjects::All)
    {
        SceneManager::ForEachLoadedRoot([&](const GameObject& root) { root.VisitDepthFirst(false, visit); });
    }
    else
    {
        GetGameObject().VisitDepthFirst(false, visit);
    }
}

bool NavMeshSurface::BuildNavMesh()
{
    NavGeometry geometry;
    // Collected before the world is looked up, so the geometry is kept even without one and joins
    // the mesh when this surface is registered later.
    Collect(geometry);
    *m_geometry = std::move(geometry);
    NavMeshWorld* world = NavMeshWorld::Current();
    if (!world)
    {
        Log::Error("NavMeshSurface '" + GetGameObject().GetName() + "': no NavMeshWorld installed; nothing is built");
        return false;
    }
    if (m_geometry->triangles.empty())
    {
        Log::Warning("NavMeshSurface '" + GetGameObject().GetName() + "': no geometry found to build from");
    }
    // Also done for an empty result, so that triangles from an earlier build leave the combined
    // mesh.
    world->MarkDirty();
    return !m_geometry->triangles.empty();
}

void NavMeshSurface::RemoveData()
{
    // Read before the geometry is cleared; a surface that had nothing must not cost a rebuild.
    const bool had = HasData();
    *m_geometry = {};
    if (NavMeshWorld* world = NavMeshWorld::Current(); world && had)
    {
        world->MarkDirty();
    }
}

bool NavMeshSurface::HasData() const { return !m_geometry->triangles.empty(); }
std::size_t NavMeshSurface::TriangleCount() const { return m_geometry->triangles.size() / 3; }

TriangleMesh NavMeshSurface::CollectedGeometry() const
{
    TriangleMesh mesh;
    for (std::size_t i = 0; i + 2 < m_geometry->vertices.size(); i += 3)
    {
        mesh.positions.emplace_back(m_geometry->vertices[i], m_geometry->vertices[i + 1], m_geometry->vertices[i + 2]);
    }
    mesh.indices.assign(m_geometry->triangles.begin(), m_geometry->triangles.end());
    return mesh;
}

void NavMeshSurface::OnEnable()
{
    // Without a world nothing is lost: NavMeshWorld::Install picks up the surfaces that are
    // already enabled.
    if (NavMeshWorld* world = NavMeshWorld::Current())
    {
        world->AddSurface(*this);
    }
}

void NavMeshSurface::OnDisable()
{
    if (NavMeshWorld* world = NavMeshWorld::Current())
    {
        world->RemoveSurface(*this);
    }
}

} // namespace engine
