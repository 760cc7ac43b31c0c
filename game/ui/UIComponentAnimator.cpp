#include "game/ui/UIComponentAnimator.h"

#include "engine/tween/TweenService.h"

using namespace engine;

void UIComponentAnimator::ExecuteAnimExit(std::function<void()> callback, float animTime)
{
    TweenService::KillTweensOf(this);
    TweenService::DelayedCall(animTime, std::move(callback)).SetRealTime().SetTarget(this);
}
