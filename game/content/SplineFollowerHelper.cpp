/*
 * Moves an object along the run by steering an engine SplineFollower from one platform's spline to
 * the next. Init or SetSpline chooses the spline and StartFollow sets it moving; when the end is
 * reached, HandleEnd asks the current platform for its next spline. The sideways offset is shared
 * by all of this: it is limited by the width at the current sample, passed to the follower, and
 * used by MoveManual to place the object in manual mode. Init has to run before Update does
 * anything.
 */
#include "game/content/SplineFollowerHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenService.h"
#include "game/content/ISplineFollower.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineHelper.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/QAV_Utilities.h"
#include "game/session/CurrentGame.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
/// Hops one SetDistance may make before it gives up (only a chain of empty splines gets there).
constexpr int kMaxHopsPerJump = 4096;

std::string NameOf(const engine::Component* c) { return c != nullptr ? c->GetGameObject().GetName() : "none"; }
} // namespace

void SplineFollowerHelper::Awake()
{
    engine::SplineFollower* f = GetComponent<engine::SplineFollower>();
    if (f == nullptr)
    {
        f = GetGameObject().AddComponent<engine::SplineFollower>();
    }
    // Following stays off until StartFollow, whether the follower was found or has just been
    // added.
    f->SetFollow(false);
    follower = f;
}

void SplineFollowerHelper::OnEnable()
{
    // A subscription id of 0 means none is held, so enabling twice does not make HandleEnd run
    // twice for one end.
    if (follower && m_endSubscription == 0)
    {
        m_endSubscription = follower->OnEndReached().Subscribe([this] { OnFollowerEnd(); });
    }
}

void SplineFollowerHelper::OnDisable()
{
    if (follower && m_endSubscription != 0)
    {
        follower->OnEndReached().Unsubscribe(m_endSubscription);
    }
    m_endSubscription = 0;
}

engine::SplineFollower* SplineFollowerHelper::Follower() const { return follower.Get(); }
SplineHelper* SplineFollowerHelper::CurrentSplineHelper() const { return currSplineHelper.Get(); }
SplineHelper* SplineFollowerHelper::PreviousSplineHelper() const { return prevSplineHelper.Get(); }
PlatformV2* SplineFollowerHelper::CurrentPlatform() const { return m_CurrentPlatform.Get(); }
bool SplineFollowerHelper::IsFollowing() const { return follower && follower->IsFollowing(); }

// A width of 10 allows 10 * 0.5 - 2 = 3 units to either side. A width of 3 would give -0.5 and
// becomes 0, which holds the object on the centre line.
float SplineFollowerHelper::MaxXOffsetFor(float splineSize) { return std::max(0.0f, splineSize * 0.5f - kEdgeMargin); }

void SplineFollowerHelper::Init(SplineHelper* helper)
{
    // Must be known before SetSpline runs, since SetSpline publishes the current platform number
    // only for the player.
    isPlayer = GetComponent<PlayerController>() != nullptr;
    prevSplineHelper = nullptr;
    SetSpline(helper);
    m_CurrentPlatform = currSplineHelper ? currSplineHelper->AttatchedPlatform() : nullptr;
    StopFollow();
    manualFollow = false;
    baseOffset = {0, 0, 0};
    isInit = true;
}

void SplineFollowerHelper::SetSpline(SplineHelper* helper)
{
    if (helper == nullptr || !follower)
    {
        SplineHelper* curr = currSplineHelper.Get();
        engine::Log::Warning("Set spline null, Curr Spline Helper: " + NameOf(curr) +
                             ", platform: " + NameOf(curr != nullptr ? curr->AttatchedPlatform() : nullptr));
        return;
    }
    // The old helper is saved before it is replaced, because the height correction below needs the
    // end of the spline just left.
    prevSplineHelper = currSplineHelper;
    currSplineHelper = helper;
    if (engine::Spline* s = helper->GetSpline())
    {
        s->Rebuild();
    }
    follower->SetSpline(helper->GetSpline());
    RecomputeMaxXOffset();
    // Carries the height over the joint between two splines. If the last one ended at y 3, this
    // one starts at y 1 and the offset was 0.5, the new offset is 3 - 1 + 0.5 = 2.5, so the object
    // stays at 3.5. Without a previous spline the end height counts as 0.
    if (helper->NormalizeYOffset())
    {
        const float prevEnd = prevSplineHelper ? prevSplineHelper->GetEndJoint().Position.y : 0.0f;
        offset.y = prevEnd - helper->GetStartJoint().Position.y + offset.y;
        if (auto* target = GetComponent<ISplineFollower>())
        {
            target->SetYoffset(offset.y);
        }
    }
    ApplyOffset();
    // PlatformV2::Update compares its own number with this one to decide whether the player has
    // passed it, so other followers must not write it.
    if (isPlayer && helper->AttatchedPlatform() != nullptr)
    {
        CurrentGame::currPlatformNumber = helper->AttatchedPlatform()->GetPlatformNumber();
    }
}

void SplineFollowerHelper::StartFollow(float speed, bool isManual)
{
    manualFollow = isManual;
    if (!follower)
    {
        return;
    }
    follower->SetManual(isManual);
    follower->SetFollowSpeed(speed);
    follower->SetFollow(true);
}

void SplineFollowerHelper::StopFollow()
{
    if (follower)
    {
        follower->SetFollow(false);
    }
}

void SplineFollowerHelper::SetFollowSpeed(float speed)
{
    if (follower)
    {
        follower->SetFollowSpeed(speed);
    }
}

void SplineFollowerHelper::SetPercent(double percent)
{
    if (follower)
    {
        follower->SetPercent(percent);
    }
}

double SplineFollowerHelper::GetPercent() const { return follower ? follower->GetPercent() : 0.0; }

engine::Vector3 SplineFollowerHelper::GetSplinePos() const
{
    return follower ? follower->GetResult().position : engine::Vector3(0);
}

engine::Vector3 SplineFollowerHelper::GetSplinePosAtPercent(double percent) const
{
    const engine::Spline* s = follower ? follower->GetSpline() : nullptr;
    return s != nullptr ? s->EvaluatePosition(percent) : engine::Vector3(0);
}

void SplineFollowerHelper::SetDistance(float distance)
{
    if (!follower)
    {
        return;
    }
    // Each pass uses up one spline. For splines of length 10, 10 and 20, a distance of 25 leaves
    // 15 after the first and 5 after the second, and ends 5 units along the third. A negative
    // distance counts as 0.
    float remaining = std::max(0.0f, distance);
    for (int hops = 0;; ++hops)
    {
        const engine::Spline* s = follower->GetSpline();
        const float length = s != nullptr ? s->CalculateLength() : 0.0f;
        follower->SetDistance(remaining);
        // A hop needs both the follower at its end and enough distance left to cover the spline. A
        // distance equal to the length therefore moves on to the start of the next spline, if
        // there is one.
        if (follower->GetPercent() < 1.0 || remaining < length)
        {
            return;
        }
        // A spline without length takes nothing off the remaining distance, so a closed chain of
        // such splines would loop forever without this limit.
        if (hops >= kMaxHopsPerJump)
        {
            engine::Log::Warning("SplineFollowerHelper: gave up after " + std::to_string(hops) +
                                 " hops of one jump; the splines ahead have no length");
            return;
        }
        remaining -= length;
        if (!HandleEnd())
        {
            follower->SetPercent(1.0); // the end of the last spline: stay there
            return;
        }
    }
}

void SplineFollowerHelper::ResetSpline(double percent)
{
    if (!follower)
    {
        return;
    }
    follower->SetPercent(percent);
    // Only the offset is zeroed. The base offset stays, and the next SetOffset adds to it again.
    offset = {0, 0, 0};
    ApplyOffset();
    const engine::SplineSample s = follower->GetResult();
    GetTransform().SetPositionAndRotation(s.position, s.rotation);
}

engine::Vector3 SplineFollowerHelper::Clamped(engine::Vector3 off) const
{
    // MaxXOffsetFor never goes below 0, so the lower bound cannot exceed the upper one, which
    // std::clamp requires. Height and forward offset pass through unlimited.
    off.x = std::clamp(off.x, -maxXOffset, maxXOffset);
    return off;
}

void SplineFollowerHelper::ApplyOffset()
{
    if (follower)
    {
        follower->SetOffset(offset);
    }
}

void SplineFollowerHelper::SetOffset(const engine::Vector3& off)
{
    offset = Clamped(baseOffset + off);
    ApplyOffset();
}

void SplineFollowerHelper::SetRawOffset(const engine::Vector3& off)
{
    offset = Clamped(off);
    ApplyOffset();
}

void SplineFollowerHelper::SetBaseOffset(const engine::Vector3& off)
{
    baseOffset.x = off.x;
    baseOffset.z = off.z;
    // When heights are ignored, the base height keeps its earlier value; it is not set to zero.
    if (!ignoreYOffset)
    {
        baseOffset.y = off.y;
    }
}

void SplineFollowerHelper::ResetOffset()
{
    offset = {0, 0, 0};
    baseOffset = {0, 0, 0};
    ApplyOffset();
}

float SplineFollowerHelper::GetInclinationAtCurrent() const
{
    const engine::Vector3 up = follower ? follower->GetResult().up : engine::Vec3::Up;
    // Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp. An
    // upright sample has a cosine of 0, so 90 - 90 = 0 degrees; one tipped 30 degrees forward has
    // 0.5, so 60 - 90 = -30.
    const float cosine = std::clamp(glm::dot(engine::SafeNormalize(up), engine::Vec3::Forward), -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg - 90.0f;
}

void SplineFollowerHelper::RecomputeMaxXOffset()
{
    maxXOffset = follower && follower->GetSpline() != nullptr ? MaxXOffsetFor(follower->GetResult().size) : 0.0f;
}

void SplineFollowerHelper::OnFollowerEnd() { HandleEnd(); }

bool SplineFollowerHelper::HandleEnd()
{
    SplineHelper* current = currSplineHelper.Get();
    if (current == nullptr)
    {
        return false;
    }
    // The normal path. Listeners of onEndReached hear of the end only when no next spline exists;
    // otherwise the follower hops and the current platform is updated to match the new spline.
    if (PlatformV2* platform = current->AttatchedPlatform())
    {
        SplineHelper* next = platform->GetNextSpline();
        if (next == nullptr)
        {
            onEndReached.Raise();
        }
        platform->OnEndSplineReached();
        if (next == nullptr)
        {
            // The end of the run: the follower stays at the end of this spline.
            return false;
        }
        SetSpline(next);
        m_CurrentPlatform = next->AttatchedPlatform();
        return true;
    }
    engine::Log::Warning("Follower end reached attached platform null! Curr spline helper name: " +
                         current->GetGameObject().GetName());
    // A spline with no platform attached may still sit below one in the hierarchy. In that case
    // the follower blends over to that platform's main spline.
    if (auto* owner = current->GetGameObject().GetComponentInParent<PlatformV2>())
    {
        engine::Log::Warning("Falling back to main path's spline - " + owner->GetGameObject().GetName());
        BlendToSpline(owner->GetMainSpline(), 0.5f);
    }
    return false;
}

void SplineFollowerHelper::BlendToSpline(SplineHelper* sh, float delay)
{
    // Besides null and the spline already in use, a blend still cooling down is refused, so quick
    // repeated calls cannot restart it.
    if (sh == nullptr || sh == currSplineHelper.Get() || blendCooldown || !follower)
    {
        return;
    }
    blendCooldown = true;
    const engine::Vector3 at = GetTransform().GetPosition();
    const double percent = sh->GetPercentForPosition(at);
    const engine::SplineSample sample = sh->GetSpline()->Evaluate(percent);
    engine::Vector3 toObject = at - sample.position;
    // Height is dropped so that only the distance across the ground counts as sideways offset.
    toObject.y = 0.0f;
    const float d = glm::length(toObject);
    const float side = QAV_Utilities::GetLeftOrRight(sample.forward, engine::SafeNormalize(toObject), sample.up);
    follower->SetSpline(sh->GetSpline());
    sh->GetSpline()->Rebuild();
    // The distance gets its sign from the side the object is on: 3 units away with a side of -1
    // gives x = -3. It is not clamped here, so the object does not jump; SetOffset and
    // SetRawOffset apply the limit later.
    offset = {d * side, 0.0f, 0.0f};
    ApplyOffset();
    // Makes the present place the base, so offsets given to SetOffset from now on are added to it.
    SetBaseOffset(offset);
    prevSplineHelper = currSplineHelper;
    currSplineHelper = sh;
    // Set after the follower has taken the new spline, because the percent was measured on that
    // one. The width limit is then read at this point.
    follower->SetPercent(percent);
    RecomputeMaxXOffset();
    // The callback holds a Ref and checks it, since this component may be destroyed before the
    // delay is over.
    engine::TweenService::DelayedCall(delay,
                                      [self = engine::Ref<SplineFollowerHelper>(this), target = engine::Ref(sh)]
                                      {
                                          if (self)
                                          {
                                              self->blendCooldown = false;
                                              onSplineSwitched.Raise(target.Get());
                                          }
                                      });
}

void SplineFollowerHelper::MoveManual(float positionFactor, float rotationFactor)
{
    // Width may vary along a spline, so the limit is refreshed at the current sample on each
    // manual move. The follower is used unchecked here; Update and ForceUpdate test it and its
    // spline before calling.
    RecomputeMaxXOffset();
    const engine::SplineSample s = follower->GetResult();
    const engine::Vector3 target = s.position + s.right * offset.x + s.up * offset.y + s.forward * offset.z;
    engine::Transform& t = GetTransform();
    t.SetPositionAndRotation(engine::Lerp(t.GetPosition(), target, positionFactor),
                             engine::Slerp(t.GetRotation(), s.rotation, engine::Mathf::Clamp01(rotationFactor)));
}

void SplineFollowerHelper::Update()
{
    if (!isInit || !follower || follower->GetSpline() == nullptr)
    {
        return;
    }
    if (follower->IsFollowing() && follower->GetPercent() >= 1.0 && m_CurrentPlatform &&
        m_CurrentPlatform->GetNextSpline() != nullptr)
    {
        HandleEnd(); // it waited at the end of the run built so far; the run has grown since
    }
    if (!manualFollow)
    {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // The factors grow with frame time: at 60 frames per second a frame closes 0.25 of the gap in
    // position and 0.5 of the gap in rotation. On long frames both are capped at 1, so the object
    // never overshoots the target.
    MoveManual(engine::Mathf::Clamp01(dt * 15.0f), dt * 30.0f);
}

void SplineFollowerHelper::ForceUpdate()
{
    if (follower && follower->GetSpline() != nullptr)
    {
        MoveManual(1.0f, 1.0f);
    }
}

void SplineFollowerHelper::ResetToDefaults()
{
    isInit = false;
    manualFollow = false;
    // SetSpline copies the current helper into the previous one, so clearing it here keeps the end
    // height of an old run out of the next Init.
    currSplineHelper = nullptr;
    prevSplineHelper = nullptr;
    m_CurrentPlatform = nullptr;
    StopFollow();
}
