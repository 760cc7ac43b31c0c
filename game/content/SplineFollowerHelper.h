// Drives its object along a chain of platform splines with a sideways offset, runner style: at
// the end of one platform's spline it hops to the next platform's spline; at the end of the last
// one it stops there. Offsets keep 2 units inside half the spline's width. Built on the engine's
// SplineFollower (uniform speed); in manual mode it eases the object to the sample itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

namespace engine
{
class SplineFollower;
}
class PlatformV2;
class SplineHelper;

class SplineFollowerHelper : public engine::Component, public IResetToDefaults
{
public:
    /// Raised after a blend to another spline, once its cooldown is over.
    static inline engine::Event<SplineHelper*> onSplineSwitched;
    /// Raised when the end of a platform spline is reached and the platform has no next spline.
    static inline engine::Event<> onEndReached;

    /// Kept inside half the spline's width: this much from its edge.
    static constexpr float kEdgeMargin = 2.0f;

    /// The height offset is left out of base offsets.
    bool ignoreYOffset = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ResetToDefaults() override;

    /// Starts on `helper`'s spline from percent 0, not moving yet, offsets zero.
    void Init(SplineHelper* helper);
    /// Follows `helper`'s spline from percent 0 (null changes nothing and logs a warning).
    void SetSpline(SplineHelper* helper);
    /// Follows at `speed` world units per second; `isManual` eases the object here instead.
    void StartFollow(float speed, bool isManual);
    void StopFollow();
    void SetFollowSpeed(float speed);
    void SetPercent(double percent);
    double GetPercent() const;
    /// The sample position at the current percent (without the offset).
    engine::Vector3 GetSplinePos() const;
    engine::Vector3 GetSplinePosAtPercent(double percent) const;
    /// Jumps `distance` world units along the current spline, hopping across as many platforms
    /// as the distance passes; it stops at the end of the last one.
    void SetDistance(float distance);
    /// Jumps to `percent`, zeroes the offset and snaps to the sample.
    void ResetSpline(double percent);

    /// Offset = base offset + `off`, x clamped to the width allowed.
    void SetOffset(const engine::Vector3& off);
    /// Offset = `off`, x clamped to the width allowed.
    void SetRawOffset(const engine::Vector3& off);
    /// Sets the base offset (its height only when heights are not ignored).
    void SetBaseOffset(const engine::Vector3& off);
    /// The current offset becomes the base offset (same rule).
    void OnTouchStart() { SetBaseOffset(offset); }
    void ResetOffset();
    engine::Vector3 GetOffset() const { return offset; }
    engine::Vector3 GetBaseOffset() const { return baseOffset; }
    /// How far the offset may go sideways on the current spline.
    float MaxXOffset() const { return maxXOffset; }
    /// Angle between the sample's up and the world forward axis, less 90 degrees.
    float GetInclinationAtCurrent() const;

    /// Switches smoothly to `sh`: keeps the object where it is as a sideways offset; a second
    /// call within `delay` seconds does nothing.
    void BlendToSpline(SplineHelper* sh, float delay);
    /// Puts the object at the manual target at once.
    void ForceUpdate();

    bool IsInit() const { return isInit; }
    bool IsManual() const { return manualFollow; }
    bool IsFollowing() const;
    SplineHelper* CurrentSplineHelper() const;
    SplineHelper* PreviousSplineHelper() const;
    PlatformV2* CurrentPlatform() const;
    engine::SplineFollower* Follower() const;

    /// sample size × 0.5 − 2, never below 0.
    static float MaxXOffsetFor(float splineSize);

private:
    void OnFollowerEnd();
    /// Handles an end of spline; returns whether the follower moved on to another spline.
    bool HandleEnd();
    void RecomputeMaxXOffset();
    engine::Vector3 Clamped(engine::Vector3 off) const;
    void ApplyOffset();
    void MoveManual(float positionFactor, float rotationFactor);

    engine::Ref<engine::SplineFollower> follower;
    engine::Ref<PlatformV2> m_CurrentPlatform;
    engine::Ref<SplineHelper> currSplineHelper;
    engine::Ref<SplineHelper> prevSplineHelper;
    bool manualFollow = false;
    engine::Vector3 offset{0, 0, 0};
    bool isInit = false;
    engine::Vector3 baseOffset{0, 0, 0};
    float maxXOffset = 0.0f;
    bool blendCooldown = false;
    bool isPlayer = false;
    engine::SubscriptionId m_endSubscription = 0;
};
