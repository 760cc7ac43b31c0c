/*
 * Advances a percent along a spline by speed times frame time and places the object at the sample
 * found there, shifted by the offset. Each frame Update turns the step into a new percent through
 * the spline's Travel, resolves the wrap when an end is reached, places the object unless manual,
 * and raises the event. The setters that jump share the same percent and clear the stopped state.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine
{

// After SetSpline with a non-null spline, the stored reference alone decides the result, with no
// fallback to this object's own Spline; passing null brings the lookup back.
Spline* SplineFollower::GetSpline() const { return m_splineSet ? m_spline.Get() : GetComponent<Spline>(); }

void SplineFollower::SetSpline(Spline* spline)
{
    m_spline = Ref<Spline>(spline);
    m_splineSet = spline != nullptr;
    m_atEnd = false;
    m_percent = m_direction == SplineDirection::Forward ? 0.0 : 1.0;
    if (!m_manual)
    {
        ApplyNow();
    }
}

void SplineFollower::SetPercent(double percent)
{
    m_percent = std::clamp(percent, 0.0, 1.0);
    m_atEnd = false;
    if (!m_manual)
    {
        ApplyNow();
    }
}

void SplineFollower::SetDistance(float distance)
{
    const Spline* s = GetSpline();
    SetPercent(s ? s->Travel(0.0, distance) : 0.0);
}

float SplineFollower::GetDistance() const
{
    const Spline* s = GetSpline();
    return s ? s->CalculateLength(0.0, m_percent) : 0.0f;
}

SplineSample SplineFollower::GetResult() const
{
    const Spline* s = GetSpline();
    return s ? s->Evaluate(m_percent) : SplineSample{};
}

Vector3 SplineFollower::GetOffsetPosition() const
{
    const SplineSample r = GetResult();
    return r.position + r.right * m_offset.x + r.up * m_offset.y + r.forward * m_offset.z;
}

void SplineFollower::ApplyNow()
{
    if (!GetSpline())
    {
        return;
    }
    const SplineSample r = GetResult();
    const Vector3 p = r.position + r.right * m_offset.x + r.up * m_offset.y + r.forward * m_offset.z;
    if (m_applyRotation)
    {
        GetTransform().SetPositionAndRotation(p, r.rotation);
    }
    else
    {
        GetTransform().SetPosition(p);
    }
}

void SplineFollower::Update()
{
    Spline* s = GetSpline();
    if (!m_follow || !s || s->PointCount() < 2)
    {
        return;
    }
    const float step = m_speed * Time::DeltaTime();
    if (step <= 0.0f)
    {
        return;
    }
    const bool forward = m_direction == SplineDirection::Forward;
    const double end = forward ? 1.0 : 0.0;
    if (m_atEnd && m_wrap == SplineWrapMode::Stop)
    {
        return;
    }
    const float length = s->CalculateLength();
    const float before = s->CalculateLength(0.0, m_percent);
    m_percent = s->Travel(m_percent, step, m_direction);
    // Exact comparison works because Travel clamps at the ends.
    bool reached = m_percent == end;
    if (reached)
    {
        // Carry the distance left over past the end into the wrap.
        const float used = forward ? length - before : before;
        // On a curve 10 long, at distance 9 with a step of 3 going forward, used is 1 and left is
        // 2: Loop continues at distance 2, PingPong at distance 8.
        const float left = std::max(0.0f, step - used);
        if (m_wrap == SplineWrapMode::Loop)
        {
            m_percent = s->Travel(forward ? 0.0 : 1.0, left, m_direction);
        }
        else if (m_wrap == SplineWrapMode::PingPong)
        {
            // Flipped before Travel, which must go the new way; `forward` and `end` still describe
            // the old one.
            m_direction = forward ? SplineDirection::Backward : SplineDirection::Forward;
            m_percent = s->Travel(end, left, m_direction);
        }
        m_atEnd = m_wrap == SplineWrapMode::Stop;
    }
    if (!m_manual)
    {
        ApplyNow();
    }
    if (reached)
    {
        // Raised last, so handlers see the wrapped percent, the new direction and the placed
        // object.
        m_endReached.Raise();
    }
}

} // namespace engine
