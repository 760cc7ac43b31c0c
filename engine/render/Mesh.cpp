/*
 * Edits, measures and checks triangle arrays held on the CPU. A mesh takes an id from
 * RenderResources when constructed and reports it as released when destroyed. RecalculateNormals,
 * Clear and Append end with MarkChanged; code that writes the public arrays directly has to call
 * it itself.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderResources.h"

#include <limits>

namespace engine
{

Mesh::Mesh() : m_id(RenderResources::NextId()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), m_id(RenderResources::NextId()) {}
Mesh::~Mesh() { RenderResources::NotifyReleased(RenderResources::Kind::Mesh, m_id); }

void Mesh::RecalculateNormals()
{
    normals.assign(positions.size(), Vector3(0.0f));
    // The bound leaves out an incomplete last triple: with 7 indices only i = 0 and 3 run.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
        {
            continue;
        }
        // Left-handed world, clockwise faces: this cross product points outwards.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // n is not normalised yet: its length is twice the triangle's area, so large faces pull a
        // shared vertex's normal harder.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
    {
        n = SafeNormalize(n);
        // A vertex in no valid triangle, or whose faces cancel out, has no direction of its own.
        if (n == Vec3::Zero)
        {
            n = Vec3::Up;
        }
    }
    MarkChanged();
}

Bounds Mesh::GetBounds() const
{
    if (positions.empty())
    {
        return {};
    }
    // lowest() is the most negative float; min() would be the smallest positive one and fail for
    // meshes below zero. x from 1 to 5 gives centre 3 and half size 2.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& p : positions)
    {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::Clear()
{
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const Matrix4& m)
{
    auto base = static_cast<std::uint32_t>(positions.size());
    // An optional array is extended if it was in use or the mesh was empty; what `other` lacks is
    // filled in, so the sizes keep matching.
    bool hadNormals = !normals.empty() || positions.empty();
    bool hadUvs = !uvs.empty() || positions.empty();
    bool hadColors = !colors.empty() || positions.empty();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < other.positions.size(); ++i)
    {
        positions.push_back(Vector3(m * Vector4(other.positions[i], 1.0f)));
        if (hadNormals)
        {
            normals.push_back(i < other.normals.size() ? SafeNormalize(nm * other.normals[i]) : Vec3::Up);
        }
        if (hadUvs)
        {
            uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2(0.0f));
        }
        if (hadColors)
        {
            colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
        }
    }
    if (!hadNormals)
        normals.clear();
    if (!hadUvs)
        uvs.clear();
    if (!hadColors)
        colors.clear();
    for (std::uint32_t idx : other.indices)
    {
        // With 8 positions before the call, index 2 of `other` becomes 10.
        indices.push_back(base + idx);
    }
    MarkChanged();
}

std::string Mesh::Validate() const
{
    if (indices.size() % 3 != 0)
    {
        return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    }
    for (std::uint32_t idx : indices)
    {
        if (idx >= positions.size())
        {
            return "index " + std::to_string(idx) + " out of range (" + std::to_string(positions.size()) +
                   " positions)";
        }
    }
    // An empty array passes, since normals, uvs and colours are optional.
    auto sized = [&](std::size_t n) { return n == 0 || n == positions.size(); };
    if (!sized(normals.size()) || !sized(uvs.size()) || !sized(colors.size()))
    {
        return "normals, uvs or colours do not match the " + std::to_string(positions.size()) + " positions";
    }
    return {};
}

} // namespace engine
