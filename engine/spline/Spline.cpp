/*
 * Holds a list of control points in local or world space and evaluates the curve through them as
 * linear, Bezier or Catmull-Rom. Percent runs from 0 to 1 evenly over segments, not over distance:
 * Locate turns it into a segment and a t, the curve functions work in the stored space, and the
 * result is then taken to world space. Questions of distance go through a table of sampled world
 * positions with running lengths. Setters merely mark it stale; EnsureTable rebuilds it on the
 * next query, so even const calls can write to the object.
 */
#include "engine/spline/Spline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void Spline::SetType(SplineType type)
{
    m_type = type;
    MarkChanged();
}

void Spline::SetSpace(SplineSpace space)
{
    if (space == m_space)
    {
        return;
    }
    // Converting the stored points keeps the curve where it is in the world. m_space is the source
    // space for each conversion, so it may change only after the loop.
    for (SplinePoint& p : m_points)
    {
        p = Convert(p, m_space, space);
    }
    m_space = space;
    MarkChanged();
}

void Spline::SetSampleRate(int samplesPerSegment)
{
    // At least one sample per segment keeps the table at two entries or more once there are two
    // points; EnsureTable divides by the entry count minus one.
    m_sampleRate = std::max(1, samplesPerSegment);
    MarkChanged();
}

void Spline::MarkChanged() { m_dirty = true; }

Vector3 Spline::ToWorld(const Vector3& p) const
{
    return m_space == SplineSpace::World ? p : GetTransform().TransformPoint(p);
}
Vector3 Spline::ToWorldDir(const Vector3& d) const
{
    // The zero w leaves out the translation, so only rotation and scale act on a direction. The
    // result is not normalised.
    return m_space == SplineSpace::World ? d : Vector3(GetTransform().LocalToWorld() * Vector4(d, 0.0f));
}
Vector3 Spline::FromWorld(const Vector3& p) const
{
    return m_space == SplineSpace::World ? p : GetTransform().InverseTransformPoint(p);
}
Vector3 Spline::FromWorldDir(const Vector3& d) const
{
    return m_space == SplineSpace::World ? d : Vector3(GetTransform().WorldToLocal() * Vector4(d, 0.0f));
}

// The tangents are handle positions, not directions, so they are transformed as points. The normal
// is a direction and is normalised again because scale changes its length.
SplinePoint Spline::Convert(const SplinePoint& p, SplineSpace from, SplineSpace to) const
{
    if (from == to)
    {
        return p;
    }
    const Transform& t = GetTransform();
    SplinePoint out = p;
    if (to == SplineSpace::World)
    {
        out.position = t.TransformPoint(p.position);
        out.tangent = t.TransformPoint(p.tangent);
        out.tangent2 = t.TransformPoint(p.tangent2);
        out.normal = SafeNormalize(Vector3(t.LocalToWorld() * Vector4(p.normal, 0.0f)));
    }
    else
    {
        out.position = t.InverseTransformPoint(p.position);
        out.tangent = t.InverseTransformPoint(p.tangent);
        out.tangent2 = t.InverseTransformPoint(p.tangent2);
        out.normal = SafeNormalize(Vector3(t.WorldToLocal() * Vector4(p.normal, 0.0f)));
    }
    return out;
}

void Spline::SetPoints(const std::vector<SplinePoint>& points, SplineSpace space)
{
    m_points.clear();
    m_points.reserve(points.size());
    for (const SplinePoint& p : points)
    {
        m_points.push_back(Convert(p, space, m_space));
    }
    MarkChanged();
}

std::vector<SplinePoint> Spline::GetPoints(SplineSpace space) const
{
    std::vector<SplinePoint> out;
    out.reserve(m_points.size());
    for (const SplinePoint& p : m_points)
    {
        out.push_back(Convert(p, m_space, space));
    }
    return out;
}

void Spline::SetPoint(int index, const SplinePoint& point, SplineSpace space)
{
    if (index < 0)
    {
        Log::Error("Spline '" + GetGameObject().GetName() + "': point index " + std::to_string(index) + " ignored");
        return;
    }
    const SplinePoint p = Convert(point, space, m_space);
    if (index >= int(m_points.size()))
    {
        // Setting past the end grows the list and fills the gap with copies of the same point:
        // with 2 points, index 4 leaves 5, of which the last three are equal.
        m_points.resize(std::size_t(index) + 1, p);
    }
    m_points[std::size_t(index)] = p;
    MarkChanged();
}

SplinePoint Spline::GetPoint(int index, SplineSpace space) const
{
    if (index < 0 || index >= int(m_points.size()))
    {
        Log::Error("Spline '" + GetGameObject().GetName() + "': no point " + std::to_string(index) + " (it has " +
                   std::to_string(m_points.size()) + ")");
        return {};
    }
    return Convert(m_points[std::size_t(index)], m_space, space);
}

void Spline::SetPointPosition(int index, const Vector3& position, SplineSpace space)
{
    if (index < 0 || index >= int(m_points.size()))
    {
        Log::Error("Spline '" + GetGameObject().GetName() + "': no point " + std::to_string(index) + " to move");
        return;
    }
    SplinePoint& p = m_points[std::size_t(index)];
    const Vector3 to =
        space == m_space ? position : (space == SplineSpace::World ? FromWorld(position) : ToWorld(position));
    const Vector3 delta = to - p.position;
    p.position = to;
    // The handles are absolute positions, so they have to move by the same offset to keep the
    // curve's direction at this point.
    p.tangent += delta;
    p.tangent2 += delta;
    MarkChanged();
}

void Spline::SetPointSize(int index, float size)
{
    if (index < 0 || index >= int(m_points.size()))
    {
        Log::Error("Spline '" + GetGameObject().GetName() + "': no point " + std::to_string(index) + " to size");
        return;
    }
    m_points[std::size_t(index)].size = size;
    MarkChanged();
}

void Spline::SetPointNormal(int index, const Vector3& normal, SplineSpace space)
{
    if (index < 0 || index >= int(m_points.size()))
    {
        Log::Error("Spline '" + GetGameObject().GetName() + "': no point " + std::to_string(index) + " to turn");
        return;
    }
    Vector3 n = normal;
    if (space != m_space)
    {
        n = space == SplineSpace::World ? FromWorldDir(normal) : ToWorldDir(normal);
    }
    m_points[std::size_t(index)].normal = SafeNormalize(n);
    MarkChanged();
}

// Gives the percent at which Locate lands on the point: index 2 of 5 points is 0.5. Indices
// outside the list are clamped to 0 or 1.
double Spline::GetPointPercent(int index) const
{
    const int n = PointCount();
    return n < 2 ? 0.0 : std::clamp(double(index) / double(n - 1), 0.0, 1.0);
}

void Spline::Locate(double percent, int& segment, float& t) const
{
    const int n = PointCount();
    if (n < 2)
    {
        segment = 0;
        t = 0.0f;
        return;
    }
    const double u = std::clamp(percent, 0.0, 1.0) * double(n - 1);
    // The cap keeps segment + 1 a valid index at the very end. With 4 points, 0.5 gives u = 1.5,
    // so segment 1 and t 0.5; 1.0 gives u = 3, capped to segment 2 with t 1.
    segment = std::min(int(std::floor(u)), n - 2);
    t = float(u - segment);
}

// Needs at least two points and a segment no higher than the point count minus two, as Locate
// delivers; neither is checked here.
Vector3 Spline::CurvePosition(int seg, float t) const
{
    const int n = PointCount();
    const Vector3& p1 = m_points[std::size_t(seg)].position;
    const Vector3& p2 = m_points[std::size_t(seg) + 1].position;
    switch (m_type)
    {
    case SplineType::Linear: return p1 + (p2 - p1) * t;
    case SplineType::Bezier:
    {
        // A segment is shaped by the outgoing handle of its first point (tangent2) and the
        // incoming handle of its second (tangent).
        const Vector3& b1 = m_points[std::size_t(seg)].tangent2;
        const Vector3& b2 = m_points[std::size_t(seg) + 1].tangent;
        const float u = 1.0f - t;
        return u * u * u * p1 + 3.0f * u * u * t * b1 + 3.0f * u * t * t * b2 + t * t * t * p2;
    }
    case SplineType::CatmullRom: break;
    }
    // At an open end the missing neighbour is mirrored: p1 = 0 and p2 = 1 give p0 = -1, so the
    // curve leaves p1 with slope (p2 - p0) / 2 = 1, straight towards p2.
    const Vector3 p0 = seg > 0 ? m_points[std::size_t(seg) - 1].position : 2.0f * p1 - p2;
    const Vector3 p3 = seg + 2 < n ? m_points[std::size_t(seg) + 2].position : 2.0f * p2 - p1;
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Derivative of CurvePosition by t, in the stored space. The formulas and the mirrored end
// neighbours must stay in step with that function, or the directions no longer match the curve.
Vector3 Spline::CurveDerivative(int seg, float t) const
{
    const int n = PointCount();
    const Vector3& p1 = m_points[std::size_t(seg)].position;
    const Vector3& p2 = m_points[std::size_t(seg) + 1].position;
    switch (m_type)
    {
    case SplineType::Linear: return p2 - p1;
    case SplineType::Bezier:
    {
        const Vector3& b1 = m_points[std::size_t(seg)].tangent2;
        const Vector3& b2 = m_points[std::size_t(seg) + 1].tangent;
        const float u = 1.0f - t;
        return 3.0f * u * u * (b1 - p1) + 6.0f * u * t * (b2 - b1) + 3.0f * t * t * (p2 - b2);
    }
    case SplineType::CatmullRom: break;
    }
    const Vector3 p0 = seg > 0 ? m_points[std::size_t(seg) - 1].position : 2.0f * p1 - p2;
    const Vector3 p3 = seg + 2 < n ? m_points[std::size_t(seg) + 2].position : 2.0f * p2 - p1;
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t);
}

SplineSample Spline::Evaluate(double percent) const
{
    SplineSample s;
    s.percent = std::clamp(percent, 0.0, 1.0);
    const int n = PointCount();
    if (n == 0)
    {
        // Without points the sample sits at the object and its other fields keep their defaults.
        s.position = GetTransform().GetPosition();
        return s;
    }
    if (n == 1)
    {
        s.position = ToWorld(m_points[0].position);
        s.size = m_points[0].size;
        s.up = SafeNormalize(ToWorldDir(m_points[0].normal));
        // One point gives no direction of travel, so the object's own is used.
        s.forward = GetTransform().Forward();
    }
    else
    {
        int seg;
        float t;
        Locate(s.percent, seg, t);
        s.position = ToWorld(CurvePosition(seg, t));
        Vector3 d = ToWorldDir(CurveDerivative(seg, t));
        if (glm::dot(d, d) < 1e-10f)
        {
            // Handles sitting on their points give no derivative at the ends: use a short chord.
            const float a = std::max(0.0f, t - 0.001f), b = std::min(1.0f, t + 0.001f);
            d = ToWorld(CurvePosition(seg, b)) - ToWorld(CurvePosition(seg, a));
        }
        // When even the chord has no length, as with coinciding points, normalising would divide
        // by zero, so the object's forward steps in.
        s.forward = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : GetTransform().Forward();
        const SplinePoint& a = m_points[std::size_t(seg)];
        const SplinePoint& b = m_points[std::size_t(seg) + 1];
        s.size = a.size + (b.size - a.size) * t;
        // The blended normal is neither unit length nor perpendicular to forward, and opposite
        // normals can cancel out; the steps after the branches deal with both.
        s.up = ToWorldDir(a.normal + (b.normal - a.normal) * t);
    }
    // Square the up direction to forward; fall back to world up (or forward's best partner).
    Vector3 up = s.up - s.forward * glm::dot(s.up, s.forward);
    // Almost nothing is left when the normal is zero or parallel to forward.
    if (glm::dot(up, up) < 1e-8f)
    {
        // World up minus its part along forward: forward (0.6, 0.8, 0) leaves (-0.48, 0.36, 0),
        // normalised to (-0.8, 0.6, 0). Near the vertical this would shrink to nothing, hence the
        // other axis.
        up = std::abs(s.forward.y) < 0.99f ? Vec3::Up - s.forward * s.forward.y : Vec3::Back;
    }
    s.up = glm::normalize(up);
    // The operand order matters: up along y and forward along z give right along x, while swapping
    // them would flip it.
    s.right = glm::normalize(glm::cross(s.up, s.forward));
    s.rotation = LookRotation(s.forward, s.up);
    return s;
}

// Gives the same position as Evaluate without the derivative and the frame, which pays off in
// EnsureTable and Project, where it is called many times.
Vector3 Spline::EvaluatePosition(double percent) const
{
    const int n = PointCount();
    if (n < 2)
    {
        return Evaluate(percent).position;
    }
    int seg;
    float t;
    Locate(percent, seg, t);
    return ToWorld(CurvePosition(seg, t));
}

void Spline::EnsureTable() const
{
    // The table holds world positions, so points stored locally go stale when the transform
    // changes; points stored in world space do not.
    const bool moved = m_space == SplineSpace::Local && GetTransform().Version() != m_tableTransformVersion;
    if (!m_dirty && !moved)
    {
        return;
    }
    // Recorded before the early return, so a spline with fewer than two points is not rebuilt, nor
    // its revision raised, on each query.
    m_dirty = false;
    m_tableTransformVersion = GetTransform().Version();
    ++m_revision;
    m_table.clear();
    const int n = PointCount();
    if (n < 2)
    {
        return;
    }
    // Neighbouring segments share their joint: 3 points at rate 10 give 21 samples. Sample k lies
    // at percent k / (count - 1), a spacing that LengthAt, Travel and Project rely on.
    const int count = (n - 1) * m_sampleRate + 1;
    m_table.reserve(std::size_t(count));
    float length = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        const Vector3 p = EvaluatePosition(double(k) / double(count - 1));
        if (k > 0)
        {
            length += glm::distance(p, m_table.back().position);
        }
        m_table.push_back({p, length});
    }
}

void Spline::Rebuild()
{
    m_dirty = true;
    EnsureTable();
}

// Applies a pending rebuild first, so a caller that compares the number with one it kept notices
// edits and, for local points, transform changes.
std::uint64_t Spline::Revision() const
{
    EnsureTable();
    return m_revision;
}

float Spline::LengthAt(double percent) const
{
    EnsureTable();
    if (m_table.size() < 2)
    {
        return 0.0f;
    }
    const double u = std::clamp(percent, 0.0, 1.0) * double(m_table.size() - 1);
    // At percent 1 this picks the last chord with f = 1 instead of reading beyond the table.
    const std::size_t i = std::min(std::size_t(u), m_table.size() - 2);
    const float f = float(u - double(i));
    return m_table[i].length + (m_table[i + 1].length - m_table[i].length) * f;
}

// Sums straight chords, so a curved stretch measures slightly short; a higher sample rate narrows
// the gap.
float Spline::CalculateLength(double from, double to) const { return std::abs(LengthAt(to) - LengthAt(from)); }

// Inverse of LengthAt: adds the distance to the length at `from` and looks up the percent there.
// Travel stops at either end and does not wrap.
double Spline::Travel(double from, float distance, SplineDirection direction) const
{
    EnsureTable();
    if (m_table.size() < 2)
    {
        return std::clamp(from, 0.0, 1.0);
    }
    const float total = m_table.back().length;
    const float signedDistance = direction == SplineDirection::Forward ? distance : -distance;
    const float target = std::clamp(LengthAt(from) + signedDistance, 0.0f, total);
    auto it = std::lower_bound(m_table.begin(), m_table.end(), target,
                               [](const TableSample& s, float v) { return s.length < v; });
    // lower_bound finds the first sample at or beyond the target, so the chord starts one before
    // it. Lengths 0, 2, 6 with target 3 give i = 1 and f = 0.25, hence percent 1.25 / 2 = 0.625.
    std::size_t i = it == m_table.begin() ? 0 : std::size_t(it - m_table.begin()) - 1;
    i = std::min(i, m_table.size() - 2);
    const float span = m_table[i + 1].length - m_table[i].length;
    // Coinciding samples have no span; f = 0 then avoids a division by zero.
    const double f = span > 0.0f ? std::clamp(double(target - m_table[i].length) / span, 0.0, 1.0) : 0.0;
    return std::clamp((double(i) + f) / double(m_table.size() - 1), 0.0, 1.0);
}

SplineSample Spline::Project(const Vector3& point, double from, double to) const
{
    EnsureTable();
    if (from > to)
    {
        std::swap(from, to);
    }
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (m_table.size() < 2)
    {
        return Evaluate(from);
    }
    const double last = double(m_table.size() - 1);
    // Rounding outwards includes chords that the range covers only partly. If the range is a
    // single sample, no chord is left and `best` stays at `from`.
    const std::size_t k0 = std::size_t(std::floor(from * last));
    const std::size_t k1 = std::min(m_table.size() - 1, std::size_t(std::ceil(to * last)));
    // Nearest chord of the table, then a golden-section search on the curve around it.
    double best = from;
    float bestDist = 1e30f;
    for (std::size_t k = k0; k < k1; ++k)
    {
        const Vector3 a = m_table[k].position, b = m_table[k + 1].position;
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(point, a + ab * t);
        if (d < bestDist)
        {
            bestDist = d;
            best = (double(k) + t) / last;
        }
    }
    // One chord's width to either side of the nearest chord point, cut to the requested range so
    // that the search cannot leave it.
    double lo = std::max(from, best - 1.0 / last), hi = std::min(to, best + 1.0 / last);
    const double g = 0.6180339887498949;
    auto dist = [&](double p) { return glm::distance(point, EvaluatePosition(p)); };
    // Since g * g equals 1 - g, one of the two probes can be reused after each cut, and a step
    // costs a single curve evaluation. Thirty steps shrink the window to about 5e-7 of its width.
    double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
    float fc = dist(c), fd = dist(d);
    for (int i = 0; i < 30; ++i)
    {
        if (fc < fd)
        {
            // The nearer probe is c, so the minimum is taken to lie between lo and d; the old c
            // becomes the new d together with its distance.
            hi = d;
            d = c;
            fd = fc;
            c = hi - g * (hi - lo);
            fc = dist(c);
        }
        else
        {
            lo = c;
            c = d;
            fc = fd;
            d = lo + g * (hi - lo);
            fd = dist(d);
        }
    }
    double p = (lo + hi) * 0.5;
    // The ends of the range are candidates too (a point beyond the end projects onto it).
    for (double candidate : {from, to})
    {
        if (dist(candidate) < dist(p))
        {
            p = candidate;
        }
    }
    return Evaluate(p);
}

} // namespace engine
