// How the combined navigation mesh is voxelised and which agent it is built for. One set for the
// whole world (all surfaces build into one mesh); plain data, read by NavMeshWorld at each build.
#pragma once

namespace engine
{

struct NavMeshBuildSettings
{
    float agentRadius = 0.5f;            ///< world units; walkable area keeps this far from edges
    float agentHeight = 2.0f;            ///< world units of clearance needed overhead
    float agentClimb = 0.4f;             ///< highest step an agent walks up, world units
    float agentSlope = 45.0f;            ///< steepest walkable slope, degrees
    float cellSize = 0.2f;               ///< voxel width, world units (smaller: finer and slower)
    float cellHeight = 0.1f;             ///< voxel height, world units
    float minRegionArea = 4.0f;          ///< islands smaller than this many square units are dropped
    float mergeRegionArea = 20.0f;       ///< regions below this many square units are merged
    float maxEdgeLength = 12.0f;         ///< longest polygon edge along borders, world units
    float maxSimplificationError = 1.3f; ///< contour simplification, voxels
    float detailSampleDistance = 6.0f;   ///< detail mesh sampling, cells
    float detailSampleMaxError = 1.0f;   ///< detail mesh height error, cells of cellHeight
};

} // namespace engine
