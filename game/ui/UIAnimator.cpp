/*
 * Opens and closes a screen by tweening its canvas group, background colour and container between
 * a closed and an open pose. The first opening goes through Start, which runs a zero-speed exit to
 * reach the closed pose and enters from that exit's callback; later openings come straight from
 * OnEnable. Enter and exit tweens carry this component as their target, so starting either one
 * first kills the other. The firstTime, m_startRan and m_exitStartedBeforeStart flags sort out a
 * return that arrives before the first enter.
 */
#include "game/ui/UIAnimator.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void UIAnimator::Awake()
{
    // A group assigned beforehand is kept; the tweens and the interactable switch below all work
    // through this one.
    if (!cg)
    {
        auto* group = GetGameObject().GetComponent<ui::CanvasGroup>();
        cg = group ? group : GetGameObject().AddComponent<ui::CanvasGroup>();
    }
    if (openType == OpenType::Animate)
    {
        if (focusBG)
        {
            normalColor = focusBG->color;
        }
        zeroAlpha = normalColor;
        zeroAlpha.a = 0.0f;
    }
    else if (fadeOutSpeed == 0.0f)
    {
        fadeOutSpeed = 0.1f;
    }
    // The screen is invisible and inert until its first opening, so the container is not seen at
    // its resting place before Start moves it.
    cg->SetAlpha(0.0f);
    cg->interactable = false;
}

void UIAnimator::CapturePositions()
{
    // The capture happens once. A later one could read the container while it is off screen or in
    // motion and take that for its resting place.
    if (m_positionsKnown)
    {
        return;
    }
    m_positionsKnown = true;
    if (openType == OpenType::Animate && MainUIContainer)
    {
        Vector2 p = MainUIContainer->anchoredPosition;
        defContainerPos = {p.x, p.y, 0.0f};
        DecideOffScreenPos();
    }
}

void UIAnimator::Start()
{
    m_startRan = true;
    CapturePositions();
    if (m_exitStartedBeforeStart)
    {
        // Returned to the pool before it ever started: that exit stands, the screen stays closed.
        firstTime = false;
        return;
    }
    Ref<UIAnimator> self(this);
    // Speed 0 puts an Animate screen into its closed pose. A Fade screen ignores the speed, so its
    // first enter begins only after fadeOutSpeed seconds.
    ExecuteExitAnim(
        [self]
        {
            if (!self)
            {
                return;
            }
            // Sliding never touches the group alpha, so it is raised here once the container is
            // out of view. A Fade screen stays at 0, where its enter starts.
            if (self->openType == OpenType::Animate)
            {
                if (self->cg)
                {
                    self->cg->SetAlpha(1.0f);
                }
                if (self->focusBG)
                {
                    self->focusBG->color = self->zeroAlpha;
                }
            }
            self->firstTime = false;
            self->ExecuteEnterAnim();
        },
        0.0f);
}

void UIAnimator::OnEnable()
{
    m_exitStartedBeforeStart = false;
    // On the very first enabling Start has not yet measured the positions, so the opening is left
    // to it.
    if (!firstTime)
    {
        ExecuteEnterAnim();
    }
}

void UIAnimator::DecideOffScreenPos()
{
    // Starting from the resting place keeps the other axis unchanged. Left and right are offsets
    // from it, so x = 50 becomes -550 or 650; top and bottom set y outright, and a screen height
    // of 1080 gives 540 + 200 = 740.
    offScreenPos = defContainerPos;
    switch (animType)
    {
    case AnimationType::FromTop: offScreenPos.y = static_cast<float>(Screen::Height() / 2 + 200); break;
    case AnimationType::FromLeft: offScreenPos.x = defContainerPos.x - 600.0f; break;
    case AnimationType::FromRight: offScreenPos.x = defContainerPos.x + 600.0f; break;
    case AnimationType::FromBottom: offScreenPos.y = -200.0f; break;
    case AnimationType::ScaleSmalToBig: break;
    }
}

void UIAnimator::SetContainerPos(const Vector3& p)
{
    if (MainUIContainer)
    {
        MainUIContainer->anchoredPosition = {p.x, p.y};
    }
}

void UIAnimator::ExecuteEnterAnim()
{
    // Tweens begin from the current values, so an enter that interrupts an exit carries on from
    // wherever the screen has got to.
    TweenService::KillTweensOf(this);
    Ref<UIAnimator> self(this);
    auto done = [self]
    {
        if (self)
        {
            self->AnimComplete();
        }
    };
    if (openType == OpenType::Fade)
    {
        ui::TweenGroupAlpha(cg, 1.0f, fadeInSpeed)
            .SetEase(smoothingCurveType)
            .SetRealTime()
            .SetTarget(this)
            .OnComplete(done);
        return;
    }
    if (focusBG)
    {
        ui::TweenImageColor(focusBG, normalColor, animSpeed).SetEase(smoothingCurveType).SetRealTime().SetTarget(this);
    }
    if (animType == AnimationType::ScaleSmalToBig)
    {
        // Completion hangs on the alpha tween and not on the scale, so AnimComplete still runs
        // when there is no container.
        ui::TweenGroupAlpha(cg, 1.0f, animSpeed)
            .SetEase(smoothingCurveType)
            .SetRealTime()
            .SetTarget(this)
            .OnComplete(done);
        if (MainUIContainer)
        {
            TweenService::Scale(MainUIContainer->GetTransform(), Vector3(1.0f), animSpeed)
                .SetEase(smoothingCurveType)
                .SetRealTime()
                .SetTarget(this);
        }
        return;
    }
    if (MainUIContainer)
    {
        ui::TweenAnchoredPosition(MainUIContainer, Vector2(defContainerPos.x, defContainerPos.y), animSpeed)
            .SetEase(smoothingCurveType)
            .SetRealTime()
            .SetTarget(this)
            .OnComplete(done);
    }
    else
    {
        // With nothing to move, a timer of the same length keeps AnimComplete on schedule.
        TweenService::DelayedCall(animSpeed, done).SetRealTime().SetTarget(this);
    }
}

void UIAnimator::ExecuteExitAnim(std::function<void()> callBack, float speed, float delay)
{
    (void)delay; // accepted for the pool's call; the exit starts at once
    // Start passes speed 0, so its own preparing exit does not count as a return. Once Start has
    // run, firstTime must be cleared here because the kill below removes the tween whose callback
    // would have cleared it.
    if (firstTime && speed > 0.0f)
    {
        // A return before the first enter: the screen stays closed and opens normally next time.
        if (m_startRan)
        {
            firstTime = false;
        }
        else
        {
            m_exitStartedBeforeStart = true;
        }
    }
    // An exit can come before Start, and the slide below needs offScreenPos, so the positions are
    // captured here too.
    CapturePositions();
    TweenService::KillTweensOf(this);
    // The screen counts as closed and stops taking input at the start of the exit, not at its end.
    m_open = false;
    if (cg)
    {
        cg->interactable = false;
    }
    if (openType == OpenType::Fade)
    {
        ui::TweenGroupAlpha(cg, 0.0f, fadeOutSpeed)
            .SetEase(exitSmoothingCurve)
            .SetRealTime()
            .SetTarget(this)
            .OnComplete(std::move(callBack));
        return;
    }
    if (focusBG)
    {
        ui::TweenImageColor(focusBG, zeroAlpha, speed).SetEase(exitSmoothingCurve).SetRealTime().SetTarget(this);
    }
    if (animType == AnimationType::ScaleSmalToBig)
    {
        ui::TweenGroupAlpha(cg, 0.0f, speed).SetEase(exitSmoothingCurve).SetRealTime().SetTarget(this);
    }
    // Exactly one tween carries the callback. The background and alpha tweens run beside it for
    // the same time without one, so the callback is not run twice.
    Tween main;
    if (MainUIContainer && animType == AnimationType::ScaleSmalToBig)
    {
        main = TweenService::Scale(MainUIContainer->GetTransform(), Vector3(0.0f), speed);
    }
    else if (MainUIContainer)
    {
        main = ui::TweenAnchoredPosition(MainUIContainer, Vector2(offScreenPos.x, offScreenPos.y), speed);
    }
    else
    {
        main = TweenService::DelayedCall(speed, {}); // no container: the exit still takes `speed`
    }
    main.SetEase(exitSmoothingCurve).SetRealTime().SetTarget(this).OnComplete(std::move(callBack));
}

void UIAnimator::AnimComplete()
{
    // The state is updated before the event is raised, so listeners already find the screen open
    // and interactable.
    m_open = true;
    if (cg)
    {
        cg->interactable = true;
    }
    animComplete.Raise(&GetGameObject());
}

void UIAnimator::UIElementReturnedBack() { uiElementReturnedBack.Raise(&GetGameObject()); }
