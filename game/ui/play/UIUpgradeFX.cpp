/*
 * Plays a grow-and-fade effect on the object's image whenever the purchase event names this
 * component's upgrade type. Awake records the resting scale and colour, and the subscription made
 * in OnEnable and dropped in OnDisable leads to ShowFX, which starts every run from those recorded
 * values. The fade belongs to the component and the growth to the transform, so stopping a run
 * takes two kills.
 */
#include "game/ui/play/UIUpgradeFX.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "game/crowd/IncrementalManager.h"

using namespace engine;

void UIUpgradeFX::Awake()
{
    // Read once, before any burst has changed the scale; ShowFX multiplies this value, so repeated
    // bursts do not compound.
    defScale = GetGameObject().GetTransform().GetLocalScale();
    fxImg = GetGameObject().GetComponent<ui::Image>();
    if (fxImg)
    {
        // The colour is looked up once, so `type` has to be set before Awake runs.
        defCol = IncrementalManager::Instance()->GetColorForUpgrade(type);
        fxImg->color = defCol;
        fxImg->SetEnabled(false);
    }
}

void UIUpgradeFX::OnEnable()
{
    Ref<UIUpgradeFX> self(this);
    m_upgraded = Connection(IncrementalManager::onUpgradeType,
                            [self](UpgradeType t)
                            {
                                if (self && t == self->type)
                                {
                                    self->ShowFX();
                                }
                            });
}

void UIUpgradeFX::OnDisable()
{
    m_upgraded.Reset();
    TweenService::KillTweensOf(this);
    TweenService::KillTweensOf(&GetGameObject().GetTransform());
}

void UIUpgradeFX::ShowFX()
{
    if (!fxImg)
    {
        return;
    }
    Transform& transform = GetGameObject().GetTransform();
    fxImg->SetEnabled(true);
    transform.SetLocalScale(defScale);
    fxImg->color = defCol;
    TweenService::KillTweensOf(this);
    TweenService::KillTweensOf(&transform);
    TweenService::Scale(transform, defScale * kGrowth, kSeconds).SetEase(Ease::OutCubic);
    Ref<ui::Image> image = fxImg;
    const Color base = defCol;
    TweenService::Value(1.0f, 0.0f, kSeconds,
                        [image, base](float a)
                        {
                            if (image)
                            {
                                // Scales the colour's own alpha instead of replacing it: a base
                                // alpha of 0.8 is 0.4 when `a` is 0.5.
                                image->color = Color(base.r, base.g, base.b, base.a * a);
                            }
                        })
        .SetEase(Ease::OutCubic)
        .SetTarget(this)
        .OnComplete(
            [image]
            {
                if (image)
                {
                    image->SetEnabled(false);
                }
            });
}
