#include "game/ui/UICloud.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIPoolReturn.h"

using namespace engine;

namespace
{
Tween FadeTo(Ref<ui::Image> image, float alpha, float seconds)
{
    return TweenService::To([image] { return image ? image->color.a : 0.0f; },
                            [image](float a)
                            {
                                if (image)
                                {
                                    image->color.a = a;
                                }
                            },
                            alpha, seconds);
}
} // namespace

void UICloud::OnEnable()
{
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
        cloud->color.a = 0.0f;
        FadeTo(cloud, alpha, kFadeSeconds).SetRealTime().SetTarget(this);
    }
    auto* rt = GetGameObject().GetComponent<ui::RectTransform>();
    Ref<ui::RectTransform> rect(rt);
    Ref<UICloud> self(this);
    const float toX = (rt ? rt->anchoredPosition.x : 0.0f) + moveX;
    TweenService::To([rect] { return rect ? rect->anchoredPosition.x : 0.0f; },
                     [rect](float x)
                     {
                         if (rect)
                         {
                             rect->anchoredPosition.x = x;
                         }
                     },
                     toX, lifetime)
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
                    FadeTo(self->cloud, 0.0f, kFadeSeconds).SetRealTime().SetTarget(self.Get()).OnComplete(back);
                }
                else
                {
                    back();
                }
            });
}
