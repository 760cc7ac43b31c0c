/*
 * Scales a target in answer to pointer events, always relative to the scale recorded in Awake.
 * Each handler first stops the tweens on that target, so the latest event wins.
 */
#include "game/ui/UIButton.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

Transform& UIButton::Target() const { return target ? target->GetTransform() : GetTransform(); }

void UIButton::Awake()
{
    ui::EventSystem::EnsureInstalled();
    // The resting scale is read once, before any press has changed it.
    defScale = Target().GetLocalScale();
}

void UIButton::OnPointerDown(const ui::PointerEventData&)
{
    TweenService::KillTweensOf(&Target());
    // The factor applies to the resting scale and not the current one, so rapid presses on a
    // target of scale 1 all aim at 0.9 and never at 0.81.
    TweenService::Scale(Target(), defScale * 0.9f, 0.1f).SetEase(Ease::OutCubic).SetRealTime();
}

void UIButton::OnPointerUp(const ui::PointerEventData&)
{
    TweenService::KillTweensOf(&Target());
    TweenService::Scale(Target(), defScale, 0.1f).SetEase(Ease::OutCubic).SetRealTime();
}

void UIButton::OnPointerExit(const ui::PointerEventData&)
{
    TweenService::KillTweensOf(&Target());
    Target().SetLocalScale(defScale);
}
