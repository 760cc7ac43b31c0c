/*
 * Sends the gem images out from the widget's centre in two chained tweens: first to a random
 * point, then to a target point worked out once at the start, so a target that moves later is not
 * followed. Each finished flight ends in GemArrived, which counts arrivals and switches the widget
 * off when the count equals the list size. The callback hangs on its own delayed call and not on
 * that count.
 */
#include "game/ui/UIGemFragments.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioManager.h"

using namespace engine;

// Converts in three steps: world to screen, screen to canvas, then canvas to an offset from this
// widget's centre. A canvas point of (500, 300) with the centre at (400, 300) gives (100, 0). The
// fallback of (0, 0) is therefore the centre itself.
Vector2 UIGemFragments::TargetPointFor(const Vector3& world) const
{
    auto* self = GetGameObject().GetComponent<ui::RectTransform>();
    Camera* camera = Camera::main();
    ui::Canvas* canvas = self ? self->GetCanvas() : nullptr;
    if (!self || !camera || !canvas)
    {
        Log::Warning("UIGemFragments: no camera or canvas to place the target; the gems gather at the centre");
        return {0, 0};
    }
    Vector3 screen = camera->WorldToScreenPoint(world);
    Vector2 canvasPoint = canvas->ScreenToCanvas({screen.x, screen.y});
    // Children anchored at this widget's centre: offsets from its rectangle's centre.
    return canvasPoint - self->GetRect().Center();
}

void UIGemFragments::Initialize(Transform& target, std::function<void()> callback)
{
    if (auto* rt = GetGameObject().GetComponent<ui::RectTransform>())
    {
        parentCanvas = rt->GetCanvas();
    }
    const Vector2 targetPoint = TargetPointFor(target.GetPosition());
    AudioManager* audio = AudioManager::Instance();
    for (float pitch : {0.95f, 1.0f, 1.1f})
    {
        audio->PlayAudioClip("GemExplode", 1.0f, pitch);
    }
    // The tween handlers run later, so they hold Refs and test them before use.
    Ref<UIGemFragments> self(this);
    for (const Ref<ui::Image>& gem : gems)
    {
        if (!gem)
        {
            continue;
        }
        auto* rt = gem->GetGameObject().GetComponent<ui::RectTransform>();
        if (!rt)
        {
            continue;
        }
        Ref<ui::RectTransform> rect(rt);
        Ref<ui::Image> image = gem;
        rt->anchoredPosition = {0, 0};
        gem->GetGameObject().SetActive(true);
        gem->SetEnabled(true);
        Transform& t = gem->GetTransform();
        t.SetLocalScale(Vector3(Random::Range(0.8f, 1.2f)));
        t.SetLocalEulerAngles({0, 0, static_cast<float>(Random::Range(-45, 45))});
        // The burst ends within 200 units of the centre. The flight time varies per gem, so
        // arrivals and their sounds are spread out: 0.75 to 1.25 s with the default moveTime.
        const Vector2 spreadTo = Random::InsideUnitCircle() * 200.0f;
        const float flight = moveTime + Random::Range(-0.25f, 0.25f);
        ui::TweenAnchoredPosition(rect, spreadTo, spreadTime)
            .SetEase(Ease::OutCubic)
            .SetRealTime()
            .SetTarget(rt)
            .OnComplete(
                [self, rect, image, targetPoint, flight]
                {
                    // The flight starts only if the gem's rectangle still exists when the burst
                    // ends.
                    if (!rect)
                    {
                        return;
                    }
                    ui::TweenAnchoredPosition(rect, targetPoint, flight)
                        .SetEase(Ease::InQuad)
                        .SetRealTime()
                        .SetTarget(rect.Get())
                        .OnComplete(
                            [self, image]
                            {
                                if (self && image)
                                {
                                    self->GemArrived(*image);
                                }
                            });
                });
    }
    // With the default times the callback runs at 0.5 + 1.0 + 0.5 = 2.0 s, while the slowest gem
    // lands at 0.5 + 1.25 = 1.75 s.
    TweenService::DelayedCall(spreadTime + moveTime + 0.5f, std::move(callback)).SetRealTime();
}

void UIGemFragments::GemArrived(ui::Image& gem)
{
    AudioManager::Instance()->PlayAudioClip("GemPickup", 1.0f);
    ++gemTweensCompleted;
    gem.SetEnabled(false);
    if (gemTweensCompleted == static_cast<int>(gems.size()))
    {
        GetGameObject().SetActive(false);
    }
}
