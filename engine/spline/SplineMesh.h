// A mesh extruded along a spline: each channel lays a flat strip (optionally with thickness) whose
// width follows the points' sizes, and whose texture repeats `count` times along its length. The
// mesh is plain arrays in this object's local space, rebuilt on demand when the spline or the
// settings changed; renderers, navigation surfaces and mesh colliders read the same arrays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Spline;
class SplineMesh;

/// Vertex, normal, uv and index arrays (local space; front faces wind clockwise seen from the front).
struct SplineMeshData
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices; ///< three per triangle
};

class SplineMesh final : public Component
{
public:
    /// One strip along the spline. Setters mark the owning mesh for a rebuild.
    class Channel
    {
    public:
        /// How many times the texture repeats along the channel (at least 1).
        int GetCount() const { return m_count; }
        void SetCount(int count);
        /// Part of the spline covered, as percents (from <= to after clamping to 0..1).
        double GetClipFrom() const { return m_clipFrom; }
        double GetClipTo() const { return m_clipTo; }
        void SetClipRange(double from, double to);
        /// Width = point size × this scale.
        float GetWidthScale() const { return m_widthScale; }
        void SetWidthScale(float scale);
        /// Offset in the spline's frame: x to the right, y up.
        Vector2 GetOffset() const { return m_offset; }
        void SetOffset(const Vector2& offset);
        /// Thickness below the strip's top; 0 makes a single flat face.
        float GetThickness() const { return m_thickness; }
        void SetThickness(float thickness);
        /// Texture scale: x across, y along (multiplied with the repeat count).
        Vector2 GetUvScale() const { return m_uvScale; }
        void SetUvScale(const Vector2& scale);

    private:
        friend class SplineMesh;
        explicit Channel(SplineMesh* owner) : m_owner(owner) {}
        void Touch();
        SplineMesh* m_owner;
        int m_count = 1;
        double m_clipFrom = 0.0, m_clipTo = 1.0;
        float m_widthScale = 1.0f;
        Vector2 m_offset{0, 0};
        float m_thickness = 0.0f;
        Vector2 m_uvScale{1, 1};
    };

    SplineMesh();
    ~SplineMesh() override;

    /// The spline extruded (default: the Spline on this object, looked up when first needed).
    Spline* GetSpline() const;
    void SetSpline(Spline* spline);
    /// Cross-sections per spline segment (at least 1; default 4).
    int GetSlicesPerSegment() const { return m_slicesPerSegment; }
    void SetSlicesPerSegment(int slices);

    int ChannelCount() const { return int(m_channels.size()); }
    /// Channel `index` (the first one always exists); a bad index is logged and gives channel 0.
    Channel& GetChannel(int index);
    /// Adds a channel with default settings.
    Channel& AddChannel();
    /// Removes channel `index` (the last remaining channel stays).
    void RemoveChannel(int index);

    /// The mesh, rebuilt first if the spline or a setting changed.
    const SplineMeshData& GetMesh();
    /// Rebuilds now.
    void Rebuild();
    /// Changes each time the mesh is rebuilt (renderers re-upload when it does).
    std::uint64_t MeshRevision() const { return m_meshRevision; }

private:
    void BuildChannel(const Spline& spline, const Channel& c);

    std::vector<std::unique_ptr<Channel>> m_channels;
    Ref<Spline> m_spline;
    bool m_splineSet = false;
    int m_slicesPerSegment = 4;
    SplineMeshData m_mesh;
    bool m_dirty = true;
    std::uint64_t m_builtSplineRevision = 0;
    std::uint64_t m_builtTransformVersion = 0;
    std::uint64_t m_meshRevision = 0;
};

} // namespace engine
