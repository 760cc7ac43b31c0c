/*
 * Runs a cloud's life as a chain of tweens that ends with its return to the pool. Init starts the
 * fade-in and the drift together, the end of the drift starts the fade-out, and the end of that
 * gives the item back. Every tween has this component as its target, so disabling or resetting the
 * cloud stops the chain at any stage.
 */
#include "game/ui/UICloud.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIPoolReturn.h"

using namespace engine;

void UICloud::OnEnable()
{
    // A spawned cloud does nothing on enabling; its spawner has to call Init.
    if (isStaticInstantiation)
    {
        Init(lifetimeStatic, moveXStatic, alphaStatic);
    }
}

void UICloud::OnDisable() { TweenService::KillTweensOf(this); }

void UICloud::ResetToDefaults()
{
    isStaticInstantiation = false;
    TweenService::KillTweensOf(this);
}

void UICloud::Init(float lifetime, float moveX, float alpha)
{
    TweenService::KillTweensOf(this);
    if (cloud)
    {
        ui::TweenImageAlpha(cloud, 0.0f, alpha, kFadeSeconds).SetRealTime().SetTarget(this);
    }
    auto* rt = GetGameObject().GetComponent<ui::RectTransform>();
    Ref<ui::RectTransform> rect(rt);
    Ref<UICloud> self(this);
    // The drift is relative to the present x, so the cloud must be positioned before Init. From x
    // = 0 with moveX 600 it ends at 600.
    const float toX = (rt ? rt->anchoredPosition.x : 0.0f) + moveX;
    ui::TweenAnchoredAxis(rect, 0, toX, lifetime)
        .SetRealTime()
        .SetTarget(this)
        .OnComplete(
            [self]
            {
                if (!self)
                {
                    return;
                }
                auto back = [self]
                {
                    if (self)
                    {
                        ReturnOwningPoolItem(self->GetGameObject());
                    }
                };
                if (self->cloud)
                {
                    // The fade-out starts only after the drift. With a lifetime of 35 the cloud
                    // stands still from second 35 and goes back at second 38.
                    ui::TweenImageAlpha(self->cloud, 0.0f, kFadeSeconds)
                        .SetRealTime()
                        .SetTarget(self.Get())
                        .OnComplete(back);
                }
                else
                {
                    back();
                }
            });
}
