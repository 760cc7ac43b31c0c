// Triangle mesh data on the CPU: positions, normals, uvs, colours and indices, built by the
// primitive builders or at run time (a path strip along a spline). The renderer uploads it and
// re-uploads after MarkChanged(); the mesh itself never touches a graphics API. Shared through
// std::shared_ptr by every MeshFilter that shows it.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

/// Axis-aligned box.
struct Bounds
{
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0}; ///< half size
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
};

class Mesh
{
public:
    Mesh();
    explicit Mesh(std::string name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;       ///< one per position, or empty (then computed on upload)
    std::vector<Vector2> uvs;           ///< one per position, or empty
    std::vector<Color> colors;          ///< one per position, or empty (white)
    std::vector<std::uint32_t> indices; ///< triangles, three per face, clockwise seen from outside

    /// Call after editing the arrays so the renderer uploads them again.
    void MarkChanged() { ++m_version; }
    std::uint64_t Version() const { return m_version; }
    std::uint64_t Id() const { return m_id; }

    /// Smooth normals from the triangles.
    void RecalculateNormals();
    Bounds GetBounds() const;
    /// Empties every array.
    void Clear();
    /// Appends `other` transformed by `m` (normals by its rotation part).
    void Append(const Mesh& other, const Matrix4& m);
    /// A first problem that makes the mesh unusable ("index 9 out of range (8 positions)"), or empty.
    std::string Validate() const;

private:
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
};

} // namespace engine
