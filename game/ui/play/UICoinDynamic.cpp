/*
 * Flies a pooled icon to a point and hands it back to the pool on landing. Spawn sets up the
 * picture, parent, position and scale before starting the flight through AnimTo, whose completion
 * leads to Arrived. Since icons are reused, Spawn sets each of these anew every time.
 */
#include "game/ui/play/UICoinDynamic.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

void UICoinDynamic::Awake() { rt = GetGameObject().GetComponent<ui::RectTransform>(); }

void UICoinDynamic::AnimTo(float x, float y)
{
    if (!rt)
    {
        return;
    }
    // Drops a flight still running, so two tweens don't pull at the same position and Arrived
    // doesn't run twice.
    TweenService::KillTweensOf(this);
    const float seconds = Random::Range(kMinFlightSeconds, kMaxFlightSeconds);
    Ref<UICoinDynamic> self(this);
    ui::TweenAnchoredPosition(rt, {x, y}, seconds)
        .SetEase(Ease::InSine)
        .SetTarget(this)
        .OnComplete(
            [self]
            {
                if (self)
                {
                    self->Arrived();
                }
            });
}

void UICoinDynamic::Arrived()
{
    // Listeners are told before the icon goes back, while it is still out of the pool.
    EventOnUICoinAnim.Raise();
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

UICoinDynamic* UICoinDynamic::Spawn(GameObject& parent, Vector2 position, float scale, Vector2 target,
                                    std::shared_ptr<Texture> picture)
{
    GameObject* icon = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_CashDynamic");
    auto* coin = icon ? icon->GetComponent<UICoinDynamic>() : nullptr;
    // Covers an icon whose rectangle has not been set by Awake yet.
    if (coin != nullptr && !coin->rt)
    {
        coin->rt = icon->GetComponent<ui::RectTransform>();
    }
    if (coin == nullptr || !coin->rt)
    {
        return nullptr;
    }
    if (!coin->image)
    {
        coin->image = icon->GetComponent<ui::Image>();
        // Remembered once, on the first spawn and before any replacement, so later spawns can
        // restore the original picture.
        coin->cashIcon = coin->image ? coin->image->texture : nullptr;
    }
    if (coin->image)
    {
        coin->image->texture = picture ? std::move(picture) : coin->cashIcon; // a pooled icon may have shown gems
    }
    icon->GetTransform().SetParent(&parent.GetTransform(), false);
    // Position, scale and rotation are set after parenting, as they are relative to the new
    // parent.
    coin->rt->anchoredPosition = position;
    icon->GetTransform().SetLocalScale(Vector3(scale));
    icon->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    coin->AnimTo(target.x, target.y);
    return coin;
}

Vector2 UICoinDynamic::PointOn(const GameObject& root, const GameObject& widget)
{
    Vector2 point{0, 0};
    // Adds up anchored positions from the widget up to, but not including, the root: a label at
    // (10, 5) in a panel at (100, -20) gives (110, -15). Objects without a rectangle add nothing,
    // and scale and rotation are not considered.
    for (const Transform* t = &widget.GetTransform(); t != nullptr && &t->GetGameObject() != &root; t = t->GetParent())
    {
        if (const auto* rect = t->GetGameObject().GetComponent<ui::RectTransform>())
        {
            point += rect->anchoredPosition;
        }
    }
    return point;
}
