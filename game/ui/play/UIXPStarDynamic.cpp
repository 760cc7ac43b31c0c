/*
 * Moves a pooled star along one of two paths and hands it back when the path ends. AnimTo chains
 * two moves, the second started by the first one's completion, with a scale tween alongside;
 * FadeUpAndReturn runs one move and a fade together. In both, the end of the last move triggers
 * Return.
 */
#include "game/ui/play/UIXPStarDynamic.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

void UIXPStarDynamic::Awake()
{
    rt = GetGameObject().GetComponent<ui::RectTransform>();
    cg = GetGameObject().GetComponent<ui::CanvasGroup>();
}

void UIXPStarDynamic::OnDisable()
{
    // The moves and the fade are targeted at this component, but AnimTo's growth is not, so it is
    // killed through the transform.
    TweenService::KillTweensOf(this);
    TweenService::KillTweensOf(&GetGameObject().GetTransform());
}

void UIXPStarDynamic::Return() { ObjectPool::Instance()->ReturnItemToPool(&GetGameObject()); }

void UIXPStarDynamic::AnimTo(float x, float y)
{
    if (!rt)
    {
        return;
    }
    if (cg)
    {
        // A star reused after FadeUpAndReturn comes back with alpha 0 and would fly unseen.
        cg->SetAlpha(1.0f);
    }
    Ref<UIXPStarDynamic> self(this);
    const Vector2 target{x, y};
    // The rise is relative to where the caller placed the star: from (100, 200) it goes to (100,
    // 250).
    ui::TweenAnchoredPosition(rt, rt->anchoredPosition + Vector2(0, 50), 0.5f)
        .SetTarget(this)
        .OnComplete(
            [self, target]
            {
                if (!self)
                {
                    return;
                }
                // Started only after the rise, so the two moves never write the position at the
                // same time. The star lands 1.5 to 1.75 s after the call: 0.5 rise, 0.25 pause,
                // 0.75 to 1 flight.
                ui::TweenAnchoredPosition(self->rt, target, Random::Range(0.75f, 1.0f))
                    .SetDelay(0.25f)
                    .SetEase(Ease::InSine)
                    .SetTarget(self.Get())
                    .OnComplete(
                        [self]
                        {
                            if (self)
                            {
                                self->Return();
                            }
                        });
            });
    // Grows from the scale the caller left to 1, ending at 0.25 + 1.5 = 1.75 s, when the slowest
    // flight lands.
    TweenService::Scale(GetGameObject().GetTransform(), Vector3(1.0f), 1.5f).SetDelay(0.25f).SetEase(Ease::InCubic);
}

void UIXPStarDynamic::FadeUpAndReturn(float yDelta)
{
    if (!rt)
    {
        return;
    }
    Ref<UIXPStarDynamic> self(this);
    if (cg)
    {
        cg->SetAlpha(1.0f);
        ui::TweenGroupAlpha(cg, 0.0f, 1.0f).SetEase(Ease::InSine).SetTarget(this);
    }
    // The return hangs on this move and not on the fade, so a star without a canvas group still
    // goes back to the pool.
    ui::TweenAnchoredPosition(rt, rt->anchoredPosition + Vector2(0, yDelta), 1.0f)
        .SetEase(Ease::OutCubic)
        .SetTarget(this)
        .OnComplete(
            [self]
            {
                if (self)
                {
                    self->Return();
                }
            });
}
