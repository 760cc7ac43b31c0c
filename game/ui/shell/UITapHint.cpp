/*
 * Blinks a hint icon with one endless routine. Blink has no exit of its own: OnDisable stops it
 * and kills the pop tween, and OnEnable stops any earlier run before starting anew, so two loops
 * never overlap.
 */
#include "game/ui/shell/UITapHint.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"

using namespace engine;

void UITapHint::OnEnable()
{
    StopAllRoutines();
    ShowIcon(false);
    m_blink = StartRoutine(Blink());
}

void UITapHint::OnDisable()
{
    StopAllRoutines();
    TweenService::KillTweensOf(this);
}

void UITapHint::ShowIcon(bool shown)
{
    if (targetIcon)
    {
        targetIcon->GetGameObject().SetActive(shown);
    }
}

Routine UITapHint::Blink()
{
    co_await WaitForSeconds{delay};
    for (;;)
    {
        if (targetIcon)
        {
            Transform& icon = targetIcon->GetGameObject().GetTransform();
            ShowIcon(true);
            icon.SetLocalScale(Vector3(1.5f));
            // Matters when onTime plus cycleTime is under the 0.25 s pop; the previous tween would
            // then still be scaling the icon.
            TweenService::KillTweensOf(this);
            TweenService::Scale(icon, Vector3(1.0f), kPopSeconds).SetEase(Ease::OutBack).SetTarget(this);
        }
        co_await WaitForSeconds{onTime};
        ShowIcon(false);
        co_await WaitForSeconds{cycleTime};
    }
}
