/*
 * Runs Recast's stages in a fixed order over a triangle soup: voxels, filters, compact field,
 * erosion, regions, contours, polygons and detail mesh. Each stage works on what earlier ones
 * left, so they cannot be reordered freely. The first failure ends the build with a message, and
 * the intermediate objects are released on every way out. The result is one block from Detour's
 * allocator, which the caller must hand to a dtNavMesh or give to FreeNavMeshData.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <cmath>
#include <memory>

namespace engine
{

void NavGeometry::Append(const NavGeometry& other)
{
    // Taken before the insert: with 8 vertices already here, an appended triangle 0 1 2 becomes 8
    // 9 10. The other soup must be a different object, since its vectors are read while these
    // grow.
    const int base = int(vertices.size() / 3);
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int t : other.triangles)
    {
        triangles.push_back(base + t);
    }
}

namespace
{
// Recast objects come from Recast's own allocator, so each owner needs the matching rcFree call
// instead of delete.
struct HeightfieldDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter
{
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter
{
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyDeleter
{
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter
{
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
} // namespace

bool BuildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& s, NavMeshData& out, std::string& error)
{
    out = {};
    const int nverts = int(geometry.vertices.size() / 3);
    const int ntris = int(geometry.triangles.size() / 3);
    if (ntris == 0)
    {
        error = "no walkable geometry";
        return false;
    }
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Agent sizes become whole voxels, rounded to the strict side: height 2.0 at 0.1 gives 20,
    // climb 0.4 gives 4, and radius 0.5 at 0.2 is 2.5 cells and goes up to 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Recast counts region areas in cells, hence the division by a cell's area: 4 square units at
    // a cell size of 0.5 are 16 cells.
    cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(geometry.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Room for the agent's height above the highest walkable surface.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two int sides can overflow. A grid of 8192 x 8192
    // cells just passes.
    if (cfg.width <= 0 || cfg.height <= 0 || std::int64_t(cfg.width) * cfg.height > 64ll * 1024 * 1024)
    {
        error =
            "geometry bounds give a voxel grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height);
        return false;
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    {
        error = "out of memory for the height field";
        return false;
    }
    // Area 0 is unwalkable, and marking raises only triangles whose normal points up within the
    // slope limit. The others are still rasterised, so they act as obstacles.
    std::vector<unsigned char> areas(std::size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nverts, geometry.triangles.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, geometry.triangles.data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb))
    {
        error = "rasterising failed";
        return false;
    }
    // This filter makes spans walkable and the next two take walkability away, so it has to run
    // first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    {
        error = "compacting the height field failed";
        return false;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    {
        error = "eroding the walkable area failed";
        return false;
    }
    // Regions grow from the distance field, so that is built first. The border size is 0 because a
    // single tile has no neighbours.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    {
        error = "building regions failed";
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    {
        error = "building contours failed";
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    {
        error = "building polygons failed";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    {
        error = "building the detail mesh failed";
        return false;
    }
    if (pmesh->npolys == 0)
    {
        error = "no walkable polygon (is the walkable side facing up?)";
        return false;
    }
    // Detour finds nothing through polygons whose flags are 0: mark every polygon walkable.
    for (int i = 0; i < pmesh->npolys; ++i)
    {
        if (pmesh->areas[i] == RC_WALKABLE_AREA)
        {
            pmesh->areas[i] = 0;
        }
        pmesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour copies the meshes into one block, so they may be freed on return. It refuses more
    // vertices than 16-bit indices can address, which is why the error names the count.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
    {
        error = "creating Detour data failed (" + std::to_string(pmesh->nverts) + " vertices)";
        return false;
    }
    out.polygonCount = pmesh->npolys;
    return true;
}

// The block came from Detour's allocator, so it must go back through dtFree. Clearing the struct
// makes a second call do nothing.
void FreeNavMeshData(NavMeshData& data)
{
    if (data.data)
    {
        dtFree(data.data);
    }
    data = {};
}

} // namespace engine
