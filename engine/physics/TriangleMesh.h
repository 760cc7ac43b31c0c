// The plain triangle mesh that mesh colliders and navigation surfaces take: positions and
// triangle indices (three per triangle), in the owning object's local space. No normals or uvs;
// a renderer's mesh converts to it by copying those two arrays.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine
{

struct TriangleMesh
{
    std::vector<Vector3> positions;     ///< vertex positions, local space
    std::vector<std::uint32_t> indices; ///< three per triangle; front faces wind clockwise seen from the front

    /// Number of whole triangles.
    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// True when there is at least one triangle and every index names a vertex.
    bool IsValid() const
    {
        if (indices.empty() || indices.size() % 3 != 0)
        {
            return false;
        }
        for (std::uint32_t i : indices)
        {
            if (i >= positions.size())
            {
                return false;
            }
        }
        return true;
    }
};

} // namespace engine
