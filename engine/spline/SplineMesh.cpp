/*
 * Builds strip meshes along a spline and caches the arrays until something they depend on changes.
 * Setters, on the component or through a channel's owner pointer, only set a dirty flag; GetMesh
 * compares that flag, the spline's revision and the transform's version with those of the last
 * build, and calls Rebuild when one differs. Rebuild clears the arrays and lets each channel
 * append its vertices and triangles to the same shared mesh.
 */
#include "engine/spline/SplineMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void SplineMesh::Channel::Touch() { m_owner->m_dirty = true; }

void SplineMesh::Channel::SetCount(int count)
{
    m_count = std::max(1, count);
    Touch();
}

void SplineMesh::Channel::SetClipRange(double from, double to)
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    // Reversed input is accepted: (0.8, 0.2) is stored as 0.2 to 0.8, so the span is not negative
    // in BuildChannel.
    m_clipFrom = std::min(from, to);
    m_clipTo = std::max(from, to);
    Touch();
}

void SplineMesh::Channel::SetWidthScale(float scale)
{
    m_widthScale = scale;
    Touch();
}

void SplineMesh::Channel::SetOffset(const Vector2& offset)
{
    m_offset = offset;
    Touch();
}

void SplineMesh::Channel::SetThickness(float thickness)
{
    m_thickness = std::max(0.0f, thickness);
    Touch();
}

void SplineMesh::Channel::SetUvScale(const Vector2& scale)
{
    m_uvScale = scale;
    Touch();
}

// One channel exists from the start and RemoveChannel refuses to take the last, which is what lets
// GetChannel fall back to index 0.
SplineMesh::SplineMesh() { m_channels.push_back(std::unique_ptr<Channel>(new Channel(this))); }
SplineMesh::~SplineMesh() = default;

Spline* SplineMesh::GetSpline() const
{
    if (!m_splineSet)
    {
        return GetComponent<Spline>();
    }
    return m_spline.Get();
}

void SplineMesh::SetSpline(Spline* spline)
{
    m_spline = Ref<Spline>(spline);
    m_splineSet = spline != nullptr;
    m_dirty = true;
}

void SplineMesh::SetSlicesPerSegment(int slices)
{
    m_slicesPerSegment = std::max(1, slices);
    m_dirty = true;
}

SplineMesh::Channel& SplineMesh::GetChannel(int index)
{
    if (index < 0 || index >= int(m_channels.size()))
    {
        Log::Error("SplineMesh '" + GetGameObject().GetName() + "': no channel " + std::to_string(index) +
                   "; channel 0 is used");
        index = 0;
    }
    return *m_channels[std::size_t(index)];
}

SplineMesh::Channel& SplineMesh::AddChannel()
{
    // Held by pointer, so references handed out earlier stay valid when the vector grows; a
    // channel's reference ends when that channel is removed.
    m_channels.push_back(std::unique_ptr<Channel>(new Channel(this)));
    m_dirty = true;
    return *m_channels.back();
}

void SplineMesh::RemoveChannel(int index)
{
    if (m_channels.size() <= 1 || index < 0 || index >= int(m_channels.size()))
    {
        Log::Warning("SplineMesh '" + GetGameObject().GetName() + "': channel " + std::to_string(index) +
                     " not removed");
        return;
    }
    m_channels.erase(m_channels.begin() + index);
    m_dirty = true;
}

const SplineMeshData& SplineMesh::GetMesh()
{
    const Spline* spline = GetSpline();
    const std::uint64_t rev = spline ? spline->Revision() : 0;
    // The transform counts too: samples are in world space but vertices are stored in local space,
    // so moving this object changes the arrays even when the spline stays put.
    if (m_dirty || rev != m_builtSplineRevision || GetTransform().Version() != m_builtTransformVersion)
    {
        Rebuild();
    }
    return m_mesh;
}

void SplineMesh::Rebuild()
{
    m_mesh = {};
    m_dirty = false;
    m_builtTransformVersion = GetTransform().Version();
    // Counted before the early returns, so a rebuild that leaves the mesh empty is also seen by
    // those who compare revisions.
    ++m_meshRevision;
    const Spline* spline = GetSpline();
    if (!spline)
    {
        // Matches the 0 GetMesh uses when there is no spline, so the empty mesh is not rebuilt on
        // every call.
        m_builtSplineRevision = 0;
        return;
    }
    m_builtSplineRevision = spline->Revision();
    if (spline->PointCount() < 2)
    {
        return;
    }
    for (const auto& c : m_channels)
    {
        BuildChannel(*spline, *c);
    }
}

void SplineMesh::BuildChannel(const Spline& spline, const Channel& c)
{
    const double span = c.m_clipTo - c.m_clipFrom;
    if (span <= 0.0)
    {
        return;
    }
    // Cross-sections, one more than the intervals between them: 4 points, the full span and 4
    // slices per segment give 12 + 1 = 13. The minimum of 2 keeps the division by slices - 1 valid
    // for tiny spans.
    const int slices = std::max(2, int(std::ceil(span * (spline.PointCount() - 1) * m_slicesPerSegment)) + 1);
    // The floor keeps the division for v defined when the clipped curve has no length.
    const float channelLength = std::max(1e-6f, spline.CalculateLength(c.m_clipFrom, c.m_clipTo));
    const Transform& t = GetTransform();
    const Matrix4 toLocal = t.WorldToLocal();
    const bool thick = c.m_thickness > 0.0f;
    SplineMeshData& m = m_mesh;
    // Vertices of earlier channels come first, so this channel's indices start from here.
    const std::uint32_t base = std::uint32_t(m.positions.size());
    // Per slice: top-left, top-right, and with thickness bottom-left, bottom-right, then the two
    // side faces' own copies (so each face has its own normal).
    const std::uint32_t perSlice = thick ? 8 : 2;
    for (int k = 0; k < slices; ++k)
    {
        const double p = c.m_clipFrom + span * double(k) / double(slices - 1);
        const SplineSample s = spline.Evaluate(p);
        const float half = 0.5f * s.size * c.m_widthScale;
        const Vector3 centre = s.position + s.right * c.m_offset.x + s.up * c.m_offset.y;
        const Vector3 wl = centre - s.right * half, wr = centre + s.right * half;
        const Vector3 down = s.up * c.m_thickness;
        // Follows curve length rather than percent, so the texture does not stretch where points
        // are unevenly spaced. With a count of 3 and a y scale of 1, v is 1.5 halfway along the
        // channel's length.
        const float v = spline.CalculateLength(c.m_clipFrom, p) / channelLength * float(c.m_count) * c.m_uvScale.y;
        auto local = [&](const Vector3& w) { return Vector3(toLocal * Vector4(w, 1.0f)); };
        // A w of 0 leaves out the translation, and normalizing removes the object's scale.
        auto localDir = [&](const Vector3& d) { return SafeNormalize(Vector3(toLocal * Vector4(d, 0.0f))); };
        const Vector3 up = localDir(s.up), right = localDir(s.right);
        m.positions.insert(m.positions.end(), {local(wl), local(wr)});
        m.normals.insert(m.normals.end(), {up, up});
        m.uvs.insert(m.uvs.end(), {Vector2(0, v), Vector2(c.m_uvScale.x, v)});
        if (thick)
        {
            // Order matters to the index offsets below: 2 and 3 are the bottom, 4 and 5 the left
            // side's top and bottom, 6 and 7 the right side's.
            m.positions.insert(m.positions.end(), {local(wl - down), local(wr - down), local(wl), local(wl - down),
                                                   local(wr), local(wr - down)});
            m.normals.insert(m.normals.end(), {-up, -up, -right, -right, right, right});
            m.uvs.insert(m.uvs.end(), {Vector2(0, v), Vector2(c.m_uvScale.x, v), Vector2(0, v), Vector2(1, v),
                                       Vector2(0, v), Vector2(1, v)});
        }
    }
    for (int k = 0; k + 1 < slices; ++k)
    {
        // First vertices of this slice and the next: with 8 per slice and a base of 0, k = 2 gives
        // 16 and 24. The loop stops one slice early because each step joins a pair.
        const std::uint32_t a = base + std::uint32_t(k) * perSlice, b = a + perSlice;
        // Top: (L_k, L_k+1, R_k), (R_k, L_k+1, R_k+1) face up.
        m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        if (thick)
        {
            m.indices.insert(m.indices.end(), {a + 2, a + 3, b + 2, a + 3, b + 3, b + 2}); // bottom
            m.indices.insert(m.indices.end(), {a + 4, a + 5, b + 4, b + 4, a + 5, b + 5}); // left side
            m.indices.insert(m.indices.end(), {a + 6, b + 6, a + 7, b + 6, b + 7, a + 7}); // right side
        }
    }
}

} // namespace engine
