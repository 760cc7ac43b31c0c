// Private to engine/nav: turns world-space triangles into Detour navigation-mesh data with Recast
// (one tile). Knows nothing about components; NavMeshWorld calls it and owns the result.
#pragma once

#include "engine/nav/NavMeshBuildSettings.h"

#include <string>
#include <vector>

namespace engine
{

/// World-space triangle soup: xyz triples and three vertex indices per triangle.
struct NavGeometry
{
    std::vector<float> vertices;
    std::vector<int> triangles;
    /// Appends another soup.
    void Append(const NavGeometry& other);
};

/// Detour tile data made by BuildNavMeshData; free with FreeNavMeshData unless handed to Detour.
struct NavMeshData
{
    unsigned char* data = nullptr;
    int size = 0;
    int polygonCount = 0;
};

/// Builds tile data from `geometry`; on failure returns false and says why in `error`.
bool BuildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& settings, NavMeshData& out,
                      std::string& error);
/// Frees data that Detour did not take.
void FreeNavMeshData(NavMeshData& data);

} // namespace engine
