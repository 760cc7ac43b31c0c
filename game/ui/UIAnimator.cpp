#include "game/ui/UIAnimator.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

void UIAnimator::ExecuteExitAnim(std::function<void()> callBack, float speed, float delay)
{
    TweenService::KillTweensOf(this);
    if (auto* group = GetGameObject().GetComponent<ui::CanvasGroup>())
    {
        group->interactable = false;
        Ref<ui::CanvasGroup> cg(group);
        TweenService::To([cg] { return cg ? cg->GetAlpha() : 0.0f; },
                         [cg](float a) {
                             if (cg)
                             {
                                 cg->SetAlpha(a);
                             }
                         },
                         0.0f, speed)
            .SetDelay(delay)
            .SetRealTime()
            .SetTarget(this)
            .OnComplete(std::move(callBack));
        return;
    }
    TweenService::DelayedCall(delay + speed, std::move(callBack)).SetRealTime().SetTarget(this);
}

void UIAnimator::UIElementReturnedBack()
{
    if (uiElementReturnedBack.HasListeners())
    {
        uiElementReturnedBack.Raise(&GetGameObject());
    }
}

void UIAnimator::OnEnable()
{
    if (auto* group = GetGameObject().GetComponent<ui::CanvasGroup>())
    {
        group->SetAlpha(1.0f);
        group->interactable = true;
    }
}
