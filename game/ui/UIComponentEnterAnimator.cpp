/*
 * Plays a single motion on each enable and reports its end. FirstStart captures the resting
 * position and the group, AnimEnter clears old tweens, hides the group and waits out the delay,
 * and ExecuteAnim builds the tweens for animType. One tween per motion carries the completion, so
 * MotionEnded runs once; it raises the event and then, if asked, gives the pool item back.
 * Disabling the widget kills the tweens under this target, including a pending delay.
 */
#include "game/ui/UIComponentEnterAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIPoolReturn.h"

using namespace engine;

// Runs on the first enable only, so defPos keeps the position from before any motion and repeated
// fade-ins end at the same place.
void UIComponentEnterAnimator::FirstStart()
{
    if (auto* rect = GetGameObject().GetComponent<ui::RectTransform>())
    {
        rt = rect;
        defPos = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
    }
    if (!CG)
    {
        CG = GetGameObject().GetComponent<ui::CanvasGroup>();
    }
    isFirst = false;
}

void UIComponentEnterAnimator::OnEnable()
{
    if (isFirst)
    {
        FirstStart();
    }
    AnimEnter();
}

void UIComponentEnterAnimator::OnDisable() { TweenService::KillTweensOf(this); }

void UIComponentEnterAnimator::AnimEnter()
{
    TweenService::KillTweensOf(this);
    // Alpha goes to 0 for exits too, so they are hidden during animDelay as well; their fade tween
    // then starts from 1.
    if (CG)
    {
        CG->SetAlpha(0.0f);
    }
    if (animDelay > 0.0f)
    {
        Ref<UIComponentEnterAnimator> self(this);
        TweenService::DelayedCall(animDelay,
                                  [self]
                                  {
                                      if (self)
                                      {
                                          self->ExecuteAnim();
                                      }
                                  })
            .SetRealTime()
            .SetTarget(this);
        return;
    }
    ExecuteAnim();
}

void UIComponentEnterAnimator::ExecuteAnim()
{
    const float speed = static_cast<float>(animSpeed);
    // Normal (2) gives 2 / 4 = 0.5 s for scaling and 2 / 2 = 1 s for moves and fades.
    const float scaleTime = speed / speedFactorForScale;
    const float moveTime = speed / speedFactorForFade;
    Ref<UIComponentEnterAnimator> self(this);
    auto ended = [self]
    {
        if (self)
        {
            self->MotionEnded(true);
        }
    };
    // Exits leave from wherever the rectangle stands now, while entrances use the stored defPos.
    const Vector2 start = rt ? rt->anchoredPosition : Vector2{};
    // These helpers capture by reference and are used only within this call; the completion
    // callbacks outlive it, so they hold self by value.
    auto setup = [&](Tween t) { return t.SetEase(easeType).SetRealTime().SetTarget(this); };

    auto fadeIn = [&](float seconds)
    {
        if (CG)
        {
            setup(ui::TweenGroupAlpha(CG, 0.0f, 1.0f, seconds));
        }
    };
    auto fadeOut = [&](float seconds)
    {
        if (CG)
        {
            setup(ui::TweenGroupAlpha(CG, 1.0f, 0.0f, seconds));
        }
    };
    auto moveTo = [&](Vector2 from, Vector2 to)
    {
        if (rt)
        {
            return setup(ui::TweenAnchoredPosition(rt, from, to, moveTime));
        }
        // A timer of the same length keeps the completion coming when there is no rectangle.
        return setup(TweenService::DelayedCall(moveTime, {}));
    };

    const Vector2 d(defPos.x, defPos.y);
    const float mx = fadeMoveValues.x, my = fadeMoveValues.y;
    switch (animType)
    {
    case AnimType::BigToNormal:
    case AnimType::SmallToNormal:
    {
        const float from = animType == AnimType::BigToNormal ? bigScale : smallScale;
        GetTransform().SetLocalScale(Vector3(from));
        setup(TweenService::Scale(GetTransform(), Vector3(1.0f), scaleTime)).OnComplete(ended);
        fadeIn(scaleTime);
        break;
    }
    case AnimType::FadeOutMovingUp:
        fadeOut(moveTime);
        moveTo(start, start + Vector2(0, my)).OnComplete(ended);
        break;
    case AnimType::FadeInFromUp:
        fadeIn(moveTime);
        moveTo(d + Vector2(0, my), d).OnComplete(ended);
        break;
    case AnimType::FadeInFromDown:
        fadeIn(moveTime);
        // With defPos.y = 20 and a travel of 100, it rises from -80 to 20.
        moveTo(d - Vector2(0, my), d).OnComplete(ended);
        break;
    case AnimType::FadeInFromLeft:
        fadeIn(moveTime);
        moveTo(d - Vector2(mx, 0), d).OnComplete(ended);
        break;
    case AnimType::FadeInFromRight:
        fadeIn(moveTime);
        moveTo(d + Vector2(mx, 0), d).OnComplete(ended);
        break;
    case AnimType::FadeOut:
        if (CG) // without a group nothing happens and the motion never ends
        {
            setup(ui::TweenGroupAlpha(CG, 1.0f, 0.0f, moveTime)).OnComplete(ended);
        }
        break;
    case AnimType::FadeOutMovingLeft:
        fadeOut(moveTime);
        moveTo(start, start - Vector2(mx, 0)).OnComplete(ended);
        break;
    case AnimType::FadeOutMovingRight:
        fadeOut(moveTime);
        moveTo(start, start + Vector2(mx, 0)).OnComplete(ended);
        break;
    case AnimType::FadeOutMovingDown:
        fadeOut(moveTime);
        moveTo(start, start - Vector2(0, my)).OnComplete(ended);
        break;
    case AnimType::FadeOutAfterMoving:
        // AnimEnter left the group hidden and this motion starts no fade of its own, so the group
        // is shown here; MotionEnded(false) does the fading afterwards.
        if (CG)
        {
            CG->SetAlpha(1.0f);
        }
        moveTo(start, start + Vector2(mx, my))
            .OnComplete(
                [self]
                {
                    if (self)
                    {
                        self->MotionEnded(false);
                    }
                });
        break;
    }
}

// returnNow is false only for FadeOutAfterMoving, whose group is still visible and gets a 0.25 s
// fade first. The event comes before that fade and before the return, so listeners receive the
// object while it is still out of the pool.
void UIComponentEnterAnimator::MotionEnded(bool returnNow)
{
    enterAnimComplete.Raise(&GetGameObject());
    if (!isAutoReturnToPoolAfterAnim)
    {
        if (!returnNow && CG)
        {
            Ref<ui::CanvasGroup> cg = CG;
            ui::TweenGroupAlpha(cg, cg->GetAlpha(), 0.0f, 0.25f).SetEase(easeType).SetRealTime().SetTarget(this);
        }
        return;
    }
    if (returnNow || !CG)
    {
        ReturnItem();
        return;
    }
    Ref<UIComponentEnterAnimator> self(this);
    Ref<ui::CanvasGroup> cg = CG;
    ui::TweenGroupAlpha(cg, cg->GetAlpha(), 0.0f, 0.25f)
        .SetEase(easeType)
        .SetRealTime()
        .SetTarget(this)
        .OnComplete(
            [self]
            {
                if (self)
                {
                    self->ReturnItem();
                }
            });
}

void UIComponentEnterAnimator::ReturnItem() { ReturnOwningPoolItem(GetGameObject()); }
