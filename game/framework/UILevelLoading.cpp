/*
 * Fades the loading screen in over 0.1 seconds and out over 0.3, with both tweens targeted at its
 * game object.
 */
#include "game/framework/UILevelLoading.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void UILevelLoading::ShowLoading(std::function<void()> callBack)
{
    if (cg)
    {
        cg->SetAlpha(0.0f);
    }
    GetGameObject().SetActive(true);
    ui::TweenGroupAlpha(cg, 1.0f, 0.1f).SetTarget(&GetGameObject()).OnComplete(std::move(callBack));
}

void UILevelLoading::HideLoading()
{
    // Stops a running fade-in from pulling alpha back towards 1.
    TweenService::KillTweensOf(&GetGameObject());
    Ref<GameObject> screen(&GetGameObject());
    ui::TweenGroupAlpha(cg, 0.0f, 0.3f)
        .SetTarget(&GetGameObject())
        .OnComplete(
            [screen]
            {
                // The screen may be destroyed before the fade ends.
                if (screen)
                {
                    screen->SetActive(false);
                }
            });
}
