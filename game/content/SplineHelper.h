// Sits on a platform's spline: remembers its end points so they can be restored, keeps the start
// and end joints by which platforms are chained, and answers evaluation and projection queries.
// The owning platform initialises it; followers read it. It never moves its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"
#include "game/content/SplineJoint.h"

class ISplinePlatform;
class PlatformV2;

/// One evaluated point of a platform spline.
struct SplineResult
{
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
    float size = 0.0f;
    engine::Vector3 right{0, 0, 0};
};

class SplineHelper : public engine::Component
{
public:
    /// Raised with the next spline of the platform when a spline's end is reached.
    static inline engine::Event<SplineHelper*> onNextSpline;
    /// Raised when the spline changed or is asked to rebuild.
    static inline engine::Event<SplineHelper*> onDirty;

    /// The spline (set on the template; the Spline on this object when not set).
    engine::Ref<engine::Spline> spline;

    void Awake() override;

    /// Owned by `plat`: rebuilds at once and takes the start and end joints.
    void Init(PlatformV2* plat);
    SplineJoint GetStartJoint() const { return startJoint; }
    SplineJoint GetEndJoint() const { return endJoint; }
    /// The joints evaluated anew.
    SplineJoint GetStartJointRaw() const;
    SplineJoint GetEndJointRaw() const;
    /// Length from percent 0 to 1.
    float GetWorldDistance() const;
    /// The sample at min(`percentage`, 1).
    SplineResult GetEvaluatedResult(double percentage) const;
    /// Position and rotation of the spline's point nearest to `worldpos` (size and right zero).
    SplineResult GetNearestProjectedResult(const engine::Vector3& worldpos) const;
    /// Percent of the spline's point nearest to `worldPos`.
    double GetPercentForPosition(const engine::Vector3& worldPos) const;
    /// Percent reached after `worldDistance` from the start.
    double Travel(float worldDistance) const;
    /// Puts the first and last points taken at creation back (local space).
    void ResetSpine();
    /// Moves the last point (local space) to depth `zVal`, its handles by the same amount.
    void AdjustEndLength(float zVal);
    void ForceDirtySpline() { onDirty.Raise(this); }
    /// Raises onNextSpline with the owning platform's next spline.
    void OnSplineEndReached();

    bool NormalizeYOffset() const { return normalizeYOffset; }
    float XOffsetMax() const { return MaxXOffset; }
    float DefEndZ() const { return defEndZ; }
    /// The owning platform (null before Init or once it is gone).
    PlatformV2* AttatchedPlatform() const;
    engine::Spline* GetSpline() const { return spline.Get(); }

private:
    /// Takes the default end points once the spline has points.
    void TakeDefaults();
    SplineJoint JointAt(double percent) const;

    bool normalizeYOffset = false;
    float MaxXOffset = 0.0f;
    SplineJoint startJoint;
    SplineJoint endJoint;
    float defEndZ = 0.0f;
    engine::SplinePoint defStartPoint;
    engine::SplinePoint defEndPoint;
    bool m_defaultsTaken = false;
    engine::Ref<PlatformV2> attatchedPlatform;
};
