// A spline component: an ordered list of control points evaluated as a Catmull-Rom curve (the
// default), a cubic Bezier curve or straight segments. Percent runs from 0 at the first point to
// 1 at the last, uniformly per segment: point i of n sits at percent i / (n - 1). Lengths,
// travel and projection use a sample table rebuilt whenever the points (or, for local points,
// the object) change. It never moves its object; followers and meshes read it.
#pragma once

#include "engine/core/Component.h"
#include "engine/spline/SplinePoint.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// Which way travel goes.
enum class SplineDirection
{
    Forward,
    Backward
};

class Spline final : public Component
{
public:
    /// How the curve passes through its points (default Catmull-Rom).
    SplineType GetType() const { return m_type; }
    void SetType(SplineType type);
    /// Space in which points are stored (changing it keeps the curve where it is in the world).
    SplineSpace GetSpace() const { return m_space; }
    void SetSpace(SplineSpace space);
    /// Table samples per segment (at least 1; default 10). More is more exact and slower.
    int GetSampleRate() const { return m_sampleRate; }
    void SetSampleRate(int samplesPerSegment);

    /// Number of control points.
    int PointCount() const { return int(m_points.size()); }
    /// Replaces every point; `space` says how the given points are expressed.
    void SetPoints(const std::vector<SplinePoint>& points, SplineSpace space = SplineSpace::World);
    /// Every point, expressed in `space`.
    std::vector<SplinePoint> GetPoints(SplineSpace space = SplineSpace::World) const;
    /// Sets point `index`; an index at or past the end appends (gaps are filled with this point).
    /// A negative index is logged and ignored.
    void SetPoint(int index, const SplinePoint& point, SplineSpace space = SplineSpace::World);
    /// Point `index` in `space` (a default point, with a log line, for a bad index).
    SplinePoint GetPoint(int index, SplineSpace space = SplineSpace::World) const;
    /// Moves point `index` (its handles move with it).
    void SetPointPosition(int index, const Vector3& position, SplineSpace space = SplineSpace::World);
    /// Sets the size of point `index`.
    void SetPointSize(int index, float size);
    /// Sets the normal of point `index` (a world direction when `space` is World).
    void SetPointNormal(int index, const Vector3& normal, SplineSpace space = SplineSpace::World);
    /// Percent at which point `index` sits.
    double GetPointPercent(int index) const;

    /// The sample at `percent` (clamped to 0..1).
    SplineSample Evaluate(double percent) const;
    /// Just the position at `percent`.
    Vector3 EvaluatePosition(double percent) const;
    /// Length of the curve between two percents (the order does not matter).
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    /// The percent reached after travelling `distance` world units from `from` (clamped at the ends).
    double Travel(double from, float distance, SplineDirection direction = SplineDirection::Forward) const;
    /// The sample nearest to `point` between two percents.
    SplineSample Project(const Vector3& point, double from = 0.0, double to = 1.0) const;

    /// Rebuilds the sample table now (queries also rebuild it when something changed).
    void Rebuild();
    /// Changes each time the curve changes (meshes and followers compare it).
    std::uint64_t Revision() const;

private:
    struct TableSample
    {
        Vector3 position;
        float length; ///< curve length from percent 0
    };
    void MarkChanged();
    void EnsureTable() const;
    Vector3 ToWorld(const Vector3& p) const;
    Vector3 ToWorldDir(const Vector3& d) const;
    Vector3 FromWorld(const Vector3& p) const;
    Vector3 FromWorldDir(const Vector3& d) const;
    SplinePoint Convert(const SplinePoint& p, SplineSpace from, SplineSpace to) const;
    Vector3 CurvePosition(int segment, float t) const;
    Vector3 CurveDerivative(int segment, float t) const;
    void Locate(double percent, int& segment, float& t) const;
    float LengthAt(double percent) const;

    std::vector<SplinePoint> m_points;
    SplineType m_type = SplineType::CatmullRom;
    SplineSpace m_space = SplineSpace::World;
    int m_sampleRate = 10;
    mutable std::vector<TableSample> m_table;
    mutable bool m_dirty = true;
    mutable std::uint64_t m_tableTransformVersion = 0;
    mutable std::uint64_t m_revision = 1;
};

} // namespace engine
