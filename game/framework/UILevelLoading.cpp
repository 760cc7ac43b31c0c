#include "game/framework/UILevelLoading.h"

#include "engine/tween/TweenService.h"

using namespace engine;

namespace
{
Tween FadeTo(const Ref<ui::CanvasGroup>& cg, float to, float seconds)
{
    return TweenService::To([cg] { return cg ? cg->GetAlpha() : 0.0f; },
                            [cg](float a) {
                                if (cg)
                                {
                                    cg->SetAlpha(a);
                                }
                            },
                            to, seconds);
}
} // namespace

void UILevelLoading::ShowLoading(std::function<void()> callBack)
{
    if (cg)
    {
        cg->SetAlpha(0.0f);
    }
    GetGameObject().SetActive(true);
    FadeTo(cg, 1.0f, 0.1f).SetTarget(&GetGameObject()).OnComplete(std::move(callBack));
}

void UILevelLoading::HideLoading()
{
    TweenService::KillTweensOf(&GetGameObject());
    Ref<GameObject> screen(&GetGameObject());
    FadeTo(cg, 0.0f, 0.3f).SetTarget(&GetGameObject()).OnComplete([screen] {
        if (screen)
        {
            screen->SetActive(false);
        }
    });
}
