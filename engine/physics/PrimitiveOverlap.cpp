/*
 * Decides contact between two rounded shapes by reducing each to its core (point, box or segment)
 * and comparing the squared distance between the cores with the squared sum of the radii.
 * PrimitivesTouch puts the pair in a fixed order, picks the matching distance helper and makes the
 * comparison. The helpers work on cores alone and know nothing of the radii.
 */
#include "engine/physics/PrimitiveOverlap.h"

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{
using Kind = OverlapPrimitive::Kind;

/// Squared distance from `p` to the core box of `box`.
float DistSqPointBox(const Vector3& p, const OverlapPrimitive& box)
{
    const Vector3 d = p - box.center;
    float sq = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float t = glm::dot(d, box.axes[i]);
        // Only the part beyond the face counts: with a half extent of 1, t = -3 adds 4, while a
        // point inside the core adds nothing on any axis and gives 0.
        const float excess = std::max(0.0f, std::abs(t) - box.coreHalf[i]);
        sq += excess * excess;
    }
    return sq;
}

void Segment(const OverlapPrimitive& c, Vector3& p, Vector3& q)
{
    const Vector3 h = c.axes[c.axis] * c.halfHeight;
    p = c.center - h;
    q = c.center + h;
}

float DistSqPointSegment(const Vector3& x, const Vector3& p, const Vector3& q)
{
    const Vector3 d = q - p;
    const float len = glm::dot(d, d);
    // A capsule with no half height has p equal to q; t then stays 0, which avoids dividing by
    // zero and measures to p.
    const float t = len > 0.0f ? std::clamp(glm::dot(x - p, d) / len, 0.0f, 1.0f) : 0.0f;
    const Vector3 e = x - (p + d * t);
    return glm::dot(e, e);
}

/// Squared distance between segments p1q1 and p2q2 (closest points by clamped parameters).
float DistSqSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2)
{
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= 1e-12f && e <= 1e-12f)
    {
        return glm::dot(r, r);
    }
    // A segment shorter than about 1e-6 is treated as a point, so neither division below meets a
    // length near zero.
    if (a <= 1e-12f)
    {
        t = std::clamp(f / e, 0.0f, 1.0f);
    }
    else
    {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f)
        {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        }
        else
        {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have denom near 0 and no single closest pair, so s starts at 0 and
            // t follows from it.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end of the second segment, the earlier s is no longer
            // closest and is solved again for that end.
            if (t < 0.0f)
            {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 g = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(g, g);
}
} // namespace

bool PrimitivesTouch(const OverlapPrimitive& a, const OverlapPrimitive& b, bool& touching)
{
    const OverlapPrimitive* x = &a;
    const OverlapPrimitive* y = &b;
    // Relies on the declaration order of Kind; a capsule and sphere arrive below as sphere and
    // capsule, so each mixed pair needs one branch.
    if (int(x->kind) > int(y->kind))
    {
        std::swap(x, y); // order: sphere, box, capsule
    }
    const float reach = x->radius + y->radius;
    float sq = 0.0f;
    if (x->kind == Kind::Sphere && y->kind == Kind::Sphere)
    {
        const Vector3 d = x->center - y->center;
        sq = glm::dot(d, d);
    }
    else if (x->kind == Kind::Sphere && y->kind == Kind::Box)
    {
        sq = DistSqPointBox(x->center, *y);
    }
    else if (x->kind == Kind::Sphere && y->kind == Kind::Capsule)
    {
        Vector3 p, q;
        Segment(*y, p, q);
        sq = DistSqPointSegment(x->center, p, q);
    }
    else if (x->kind == Kind::Capsule && y->kind == Kind::Capsule)
    {
        Vector3 p1, q1, p2, q2;
        Segment(*x, p1, q1);
        Segment(*y, p2, q2);
        sq = DistSqSegmentSegment(p1, q1, p2, q2);
    }
    else
    {
        return false;
    }
    // Comparing squares needs no root, and exact contact counts: radii 1 and 0.5 touch up to a
    // squared distance of 2.25.
    touching = sq <= reach * reach;
    return true;
}

} // namespace engine
