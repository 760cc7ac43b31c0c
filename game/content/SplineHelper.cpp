/*
 * Wraps an engine spline for the run: it gives platforms their joints and length, and answers
 * position queries for followers. The local first and last points are remembered once, Init
 * rebuilds the spline and stores its joints, and AdjustEndLength may then move the end. ResetSpine
 * puts the two remembered points back when the platform returns to the pool.
 */
#include "game/content/SplineHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/PlatformV2.h"

#include <algorithm>

void SplineHelper::Awake()
{
    if (!spline)
    {
        spline = GetComponent<engine::Spline>();
    }
    TakeDefaults();
}

void SplineHelper::TakeDefaults()
{
    // Runs from both Awake and Init, so a spline with no points yet at Awake is still recorded
    // later. After the first success nothing is overwritten, which keeps an adjusted end from
    // becoming the default.
    if (m_defaultsTaken || !spline || spline->PointCount() == 0)
    {
        return;
    }
    const int last = spline->PointCount() - 1;
    defStartPoint = spline->GetPoint(0, engine::SplineSpace::Local);
    defEndPoint = spline->GetPoint(last, engine::SplineSpace::Local);
    const engine::Vector3 endWorld = spline->GetPoint(last, engine::SplineSpace::World).position;
    const engine::Transform* parent = GetTransform().GetParent();
    // The end's z is kept in the parent's space, or in world space when there is no parent.
    defEndZ = parent != nullptr ? parent->InverseTransformPoint(endWorld).z : endWorld.z;
    m_defaultsTaken = true;
}

PlatformV2* SplineHelper::AttatchedPlatform() const { return attatchedPlatform.Get(); }

void SplineHelper::Init(PlatformV2* plat)
{
    TakeDefaults();
    normalizeYOffset = true;
    attatchedPlatform = plat;
    if (spline)
    {
        spline->Rebuild();
    }
    // Both joints are read after the rebuild so that they match the present points.
    startJoint = GetStartJointRaw();
    endJoint = GetEndJointRaw();
}

SplineJoint SplineHelper::JointAt(double percent) const
{
    if (!spline || spline->PointCount() == 0)
    {
        return {};
    }
    const engine::SplineSample s = spline->Evaluate(percent);
    return {s.position, s.rotation};
}

SplineJoint SplineHelper::GetStartJointRaw() const { return JointAt(0.0); }

SplineJoint SplineHelper::GetEndJointRaw() const { return JointAt(1.0); }

float SplineHelper::GetWorldDistance() const { return spline ? spline->CalculateLength(0.0, 1.0) : 0.0f; }

SplineResult SplineHelper::GetEvaluatedResult(double percentage) const
{
    if (!spline || spline->PointCount() == 0)
    {
        return {};
    }
    // Percentages above 1 are capped, so 1.3 gives the end of the spline; values below 0 are
    // passed on unchanged.
    const engine::SplineSample s = spline->Evaluate(std::min(percentage, 1.0));
    return {s.position, s.rotation, s.size, s.right};
}

SplineResult SplineHelper::GetNearestProjectedResult(const engine::Vector3& worldpos) const
{
    if (!spline || spline->PointCount() == 0)
    {
        return {};
    }
    const engine::SplineSample s = spline->Project(worldpos);
    // Size and right vector are returned as zeros here, so callers needing the width must use
    // GetEvaluatedResult.
    return {s.position, s.rotation, 0.0f, {0, 0, 0}};
}

double SplineHelper::GetPercentForPosition(const engine::Vector3& worldPos) const
{
    return spline && spline->PointCount() > 0 ? spline->Project(worldPos).percent : 0.0;
}

double SplineHelper::Travel(float worldDistance) const { return spline ? spline->Travel(0.0, worldDistance) : 0.0; }

void SplineHelper::ResetSpine()
{
    if (!spline || !m_defaultsTaken || spline->PointCount() == 0)
    {
        return;
    }
    // Only the two end points are restored, and without a rebuild; the next Init does that.
    spline->SetPoint(0, defStartPoint, engine::SplineSpace::Local);
    spline->SetPoint(spline->PointCount() - 1, defEndPoint, engine::SplineSpace::Local);
}

void SplineHelper::AdjustEndLength(float zVal)
{
    if (!spline || spline->PointCount() == 0)
    {
        return;
    }
    const int last = spline->PointCount() - 1;
    engine::SplinePoint p = spline->GetPoint(last, engine::SplineSpace::Local);
    // The tangent handles move by the same amount as the point, which keeps the curve's shape at
    // the end. Moving the end from z 20 to 26 gives dz = 6, so a handle at 18 goes to 24.
    const float dz = zVal - p.position.z;
    p.position.z += dz;
    p.tangent.z += dz;
    p.tangent2.z += dz;
    spline->SetPoint(last, p, engine::SplineSpace::Local);
    spline->Rebuild();
    // Raised after the rebuild, so listeners can read the new shape.
    onDirty.Raise(this);
}

void SplineHelper::OnSplineEndReached()
{
    PlatformV2* plat = attatchedPlatform.Get();
    // Listeners must accept null, which is passed when no platform is attached or the platform has
    // no next spline.
    onNextSpline.Raise(plat != nullptr ? plat->GetNextSpline() : nullptr);
}
