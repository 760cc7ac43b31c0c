/*
 * Moves a widget either by sliding it between an off-screen point and defaultPos, or by an endless
 * motion. A slide begins with a zero-time exit that parks the widget outside, and the completion
 * of that exit starts the enter; endless motions run a routine that calls Step while not paused.
 * Tweens and delayed calls carry this component as target, so KillTweensOf(this) cancels them
 * together. cycleStart and shakeDamper tell a repeating motion when its next cycle may begin.
 */
#include "game/ui/UIComponentAnimator.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void UIComponentAnimator::Awake()
{
    if (!CG)
    {
        CG = GetGameObject().GetComponent<ui::CanvasGroup>();
    }
}

// Records the position once: by a later call a slide or fade may have moved the rectangle, and
// defPos would pick up a point in mid-motion. Without a RectTransform m_rectKnown stays false and
// the next call looks again.
void UIComponentAnimator::CaptureRect()
{
    if (m_rectKnown)
    {
        return;
    }
    auto* rect = GetGameObject().GetComponent<ui::RectTransform>();
    if (!rect)
    {
        return;
    }
    m_rectKnown = true;
    rt = rect;
    defPos = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
    if (IsSlide())
    {
        DecideOffScreenPos();
    }
}

void UIComponentAnimator::SetAnchored(const Vector2& p)
{
    if (rt)
    {
        rt->anchoredPosition = p;
    }
}

// Vertical slides wait at fixed heights, sideways ones at a distance from defaultPos. The names
// give the direction of travel into view: with defaultPos.x = 50, SlideRight waits at -550 and
// moves right. A screen 1080 high puts SlideDown at 1080 / 2 + 200 = 740.
void UIComponentAnimator::DecideOffScreenPos()
{
    offScreenPos = defaultPos;
    switch (animType)
    {
    case AnimType::SlideDown: offScreenPos.y = static_cast<float>(Screen::Height() / 2 + 200); break;
    case AnimType::SlideUp: offScreenPos.y = -200.0f; break;
    case AnimType::SlideRight: offScreenPos.x = defaultPos.x - 600.0f; break;
    case AnimType::SlideLeft: offScreenPos.x = defaultPos.x + 600.0f; break;
    case AnimType::Continuous: break;
    }
}

void UIComponentAnimator::Start()
{
    m_startRan = true;
    if (!IsSlide())
    {
        return;
    }
    CaptureRect();
    if (!rt)
    {
        return; // only rectangles slide
    }
    Ref<UIComponentAnimator> self(this);
    ExecuteAnimExit(
        [self]
        {
            if (self)
            {
                self->ExecuteAnimEnter();
                self->isFirst = false;
            }
        },
        0.0f);
}

void UIComponentAnimator::OnEnable()
{
    if (IsSlide())
    {
        // On the very first enable Start has not run yet and does the slide itself; starting one
        // here too would play it twice.
        if (!isFirst && m_startRan)
        {
            Ref<UIComponentAnimator> self(this);
            ExecuteAnimExit(
                [self]
                {
                    if (self)
                    {
                        self->ExecuteAnimEnter();
                    }
                },
                0.0f);
            isFirst = false;
        }
        return;
    }
    CaptureRect();
    // OnDisable may have killed the tween that would have set these back, so a motion stopped in
    // mid-cycle would otherwise never begin a new one.
    cycleStart = true;
    shakeDamper = 1.0f;
    if (animDelay > 0.0f)
    {
        Ref<UIComponentAnimator> self(this);
        TweenService::DelayedCall(animDelay,
                                  [self]
                                  {
                                      if (self && self->IsActiveAndEnabled())
                                      {
                                          self->ExecuteContinuousAnim();
                                      }
                                  })
            .SetRealTime()
            .SetTarget(this);
    }
    else
    {
        ExecuteContinuousAnim();
    }
}

void UIComponentAnimator::OnDisable()
{
    StopAllRoutines();
    TweenService::KillTweensOf(this);
    // offScreenPos is computed in CaptureRect, so before that there is no waiting place. Parking
    // here keeps the widget from reappearing at its resting place.
    if (IsSlide() && m_rectKnown)
    {
        ResetOutOfScreen();
    }
}

void UIComponentAnimator::ResetOutOfScreen() { SetAnchored({offScreenPos.x, offScreenPos.y}); }

void UIComponentAnimator::ExecuteAnimEnter()
{
    CaptureRect();
    ResetOutOfScreen();
    TweenService::KillTweensOf(this);
    // Normal is 2, so the slide takes 1 s; Fast takes 0.5 s and Slow 2 s.
    const float seconds = Speed() * 0.5f;
    if (rt)
    {
        ui::TweenAnchoredPosition(rt, {defaultPos.x, defaultPos.y}, seconds)
            .SetEase(Ease::OutQuad)
            .SetDelay(animDelay)
            .SetRealTime()
            .SetTarget(this);
    }
}

void UIComponentAnimator::ExecuteAnimExit(std::function<void()> callback, float animTime)
{
    if (!IsSlide())
    {
        return; // endless motions have no exit and never call back
    }
    CaptureRect();
    TweenService::KillTweensOf(this);
    // Without a rectangle a plain timer stands in, so the callback still comes after animTime.
    Tween tween = rt ? ui::TweenAnchoredPosition(rt, {offScreenPos.x, offScreenPos.y}, animTime)
                     : TweenService::DelayedCall(animTime, {});
    tween.SetEase(Ease::InQuad).SetRealTime().SetTarget(this).OnComplete(std::move(callback));
    cycleStart = false;
}

void UIComponentAnimator::ExecuteContinuousAnim()
{
    if (IsActiveAndEnabled())
    {
        // A second routine beside the first would call Step twice per frame and double the
        // rotation speed.
        StopAllRoutines();
        StartRoutine(ContinuousRoutine());
    }
}

Routine UIComponentAnimator::ContinuousRoutine()
{
    while (true)
    {
        // A pause only skips Step: fade, press and shake tweens already started run on to their
        // end.
        if (!pauseAnimContinuous)
        {
            Step();
        }
        co_await WaitForSecondsRealtime{0.0f};
    }
}

void UIComponentAnimator::Step()
{
    Transform& t = GetTransform();
    const float r = static_cast<float>(Time::RealtimeSinceStartup());
    switch (contAnimType)
    {
    case ContinuousAnimType::RotateLeft: t.Rotate({0.0f, 0.0f, 100.0f * Time::DeltaTime()}); break;
    case ContinuousAnimType::RotateRight: t.Rotate({0.0f, 0.0f, -100.0f * Time::DeltaTime()}); break;
    case ContinuousAnimType::IntervalShake: StepIntervalShake(); break;
    case ContinuousAnimType::SinScale:
    {
        // The absolute sine keeps the scale between 1 and ScaleFactor. At Normal speed a pulse
        // takes pi / 3, about 1.05 s; the phase comes from the clock, so the scale jumps when a
        // pause ends.
        const float s = 1.0f + std::abs(std::sin(6.0f * r / Speed())) * (ScaleFactor - 1.0f);
        t.SetLocalScale({s, s, s});
        break;
    }
    case ContinuousAnimType::SinMove:
        SetAnchored(Vector2(defaultPos.x, defaultPos.y) + MoveValues * std::sin(6.0f * r / Speed()));
        break;
    case ContinuousAnimType::FadeInFromDownRepeat:
    case ContinuousAnimType::FadeInFromUpRepeat:
        if (cycleStart)
        {
            StartFadeInCycle();
        }
        break;
    case ContinuousAnimType::PressRelease:
        if (cycleStart)
        {
            StartPressReleaseCycle();
        }
        break;
    }
}

void UIComponentAnimator::StepIntervalShake()
{
    const float time = static_cast<float>(Time::GameTime());
    // The cosine swings to about 28.6 degrees either way and the clamp cuts it to 15, so the
    // widget lingers at both ends of the swing.
    float angle = std::cos(40.0f * time) * 180.0f / Mathf::Pi * 0.5f;
    angle = std::clamp(angle, -15.0f, 15.0f);
    // Exactly 1 is the signal for a new shake; dropping to 0.99 at once keeps the following frames
    // from starting another. With both times at 1 s a shake begins every 2 s, and the strength
    // stays 0 during the rest.
    if (shakeDamper == 1.0f)
    {
        // A new shake: the strength dies away over ShakeDuration, then rests for ShakeInterval.
        shakeDamper = 0.99f;
        Ref<UIComponentAnimator> self(this);
        TweenService::Value(0.99f, 0.0f, ShakeDuration,
                            [self](float v)
                            {
                                if (self)
                                {
                                    self->shakeDamper = v;
                                }
                            })
            .SetTarget(this)
            .OnComplete(
                [self]
                {
                    if (!self)
                    {
                        return;
                    }
                    TweenService::DelayedCall(self->ShakeInterval,
                                              [self]
                                              {
                                                  if (self)
                                                  {
                                                      self->shakeDamper = 1.0f;
                                                  }
                                              })
                        .SetTarget(self.Get());
                });
    }
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle * shakeDamper});
}

void UIComponentAnimator::StartFadeInCycle()
{
    cycleStart = false;
    const float sign = contAnimType == ContinuousAnimType::FadeInFromDownRepeat ? -1.0f : 1.0f;
    // With defPos.y = 20 and a travel of 100, FadeInFromDownRepeat starts at -80 and
    // FadeInFromUpRepeat at 120.
    SetAnchored({defPos.x, defPos.y + sign * fadeMoveValues.y});
    const float seconds = Speed() / speedFactorForFade;
    Ref<UIComponentAnimator> self(this);
    auto cycleOver = [self]
    {
        if (self)
        {
            self->cycleStart = true;
        }
    };
    Tween move = rt ? ui::TweenAnchoredAxis(rt, 1, defPos.y, seconds).SetEase(easeType)
                    : TweenService::DelayedCall(seconds, cycleOver);
    move.SetRealTime().SetTarget(this);
    if (rt)
    {
        move.OnComplete(cycleOver);
    }
    if (CG)
    {
        ui::TweenGroupAlpha(CG, 0.0f, 1.0f, seconds).SetEase(easeType).SetRealTime().SetTarget(this);
    }
}

// One cycle lasts 2 s whatever animSpeed says: wait, shrink, wait and grow take 0.5 s each. Only
// the end of the grow sets cycleStart again.
void UIComponentAnimator::StartPressReleaseCycle()
{
    cycleStart = false;
    Ref<UIComponentAnimator> self(this);
    TweenService::Scale(GetTransform(), Vector3(0.8f), 0.5f)
        .SetEase(Ease::OutCubic)
        .SetDelay(0.5f)
        .SetRealTime()
        .SetTarget(this)
        .OnComplete(
            [self]
            {
                if (!self)
                {
                    return;
                }
                TweenService::Scale(self->GetTransform(), Vector3(1.0f), 0.5f)
                    .SetDelay(0.5f)
                    .SetRealTime()
                    .SetTarget(self.Get())
                    .OnComplete(
                        [self]
                        {
                            if (self)
                            {
                                self->cycleStart = true;
                            }
                        });
            });
}
