// Moves its object along a spline at a uniform speed (world units per second, whatever the
// spacing of the points), with an offset in the spline's frame. In manual mode it never moves the
// object: the owner sets the percent or distance and reads the sample. Raises its end-reached
// event when travel arrives at the end (or the start, going backward).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

namespace engine
{

/// What a follower does at the end of its spline.
enum class SplineWrapMode
{
    Stop,    ///< stay at the end (the default)
    Loop,    ///< start again from the other end
    PingPong ///< turn round
};

class SplineFollower final : public Component
{
public:
    /// The spline followed (default: the Spline on this object, looked up when first needed).
    Spline* GetSpline() const;
    /// Follows another spline from its start (percent 0, or 1 going backward).
    void SetSpline(Spline* spline);
    /// Speed along the curve, world units per second.
    float GetFollowSpeed() const { return m_speed; }
    void SetFollowSpeed(float speed) { m_speed = speed; }
    /// Whether Update moves along the spline.
    bool IsFollowing() const { return m_follow; }
    void SetFollow(bool follow) { m_follow = follow; }
    /// Manual: the follower never applies position or rotation; the owner drives it.
    bool IsManual() const { return m_manual; }
    void SetManual(bool manual) { m_manual = manual; }
    SplineDirection GetDirection() const { return m_direction; }
    void SetDirection(SplineDirection direction) { m_direction = direction; }
    SplineWrapMode GetWrapMode() const { return m_wrap; }
    void SetWrapMode(SplineWrapMode mode) { m_wrap = mode; }
    /// Offset in the spline's frame: x right, y up, z forward (world units).
    Vector3 GetOffset() const { return m_offset; }
    void SetOffset(const Vector3& offset) { m_offset = offset; }
    /// Whether the rotation is applied too (when not manual).
    bool GetApplyRotation() const { return m_applyRotation; }
    void SetApplyRotation(bool apply) { m_applyRotation = apply; }

    /// Current percent, 0..1.
    double GetPercent() const { return m_percent; }
    /// Jumps to `percent` (clamped) and, unless manual, places the object there.
    void SetPercent(double percent);
    /// Jumps to `distance` world units from the start.
    void SetDistance(float distance);
    /// Distance from the start to the current percent.
    float GetDistance() const;
    /// The spline sample at the current percent (without the offset).
    SplineSample GetResult() const;
    /// Where the object goes at the current percent: the sample moved by the offset.
    Vector3 GetOffsetPosition() const;
    /// Places the object at the current percent now (ignores manual mode).
    void ApplyNow();

    /// Raised once each time travel reaches the end of the spline.
    Event<>& OnEndReached() { return m_endReached; }

    void Update() override;

private:
    Ref<Spline> m_spline;
    bool m_splineSet = false;
    float m_speed = 1.0f;
    bool m_follow = true;
    bool m_manual = false;
    bool m_applyRotation = true;
    bool m_atEnd = false;
    SplineDirection m_direction = SplineDirection::Forward;
    SplineWrapMode m_wrap = SplineWrapMode::Stop;
    Vector3 m_offset{0, 0, 0};
    double m_percent = 0.0;
    Event<> m_endReached;
};

} // namespace engine
