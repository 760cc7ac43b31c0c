/*
 * Shows a hint object on enabling, hides it by a timer, and brings it back from Update after
 * enough idle time. The timer and the input handlers share firstTime, inputting and idleCounter.
 */
#include "game/ui/shell/UIControlHint.h"

#include "engine/core/Time.h"

using namespace engine;

void UIControlHint::ShowHint(bool shown)
{
    if (HintObj)
    {
        HintObj->SetActive(shown);
    }
}

void UIControlHint::OnEnable()
{
    firstTime = true;
    ShowHint(true);
    Ref<UIControlHint> self(this);
    m_firstTimer = TweenService::DelayedCall(kFirstShowSeconds,
                                             [self]
                                             {
                                                 if (self)
                                                 {
                                                     self->firstTime = false;
                                                     self->ShowHint(false);
                                                     // Update has been counting during the first showing;
                                                     // without this reset the hint would return about 1.5
                                                     // s after hiding instead of 5 s.
                                                     self->idleCounter = 0.0f;
                                                 }
                                             });
}

void UIControlHint::OnDisable()
{
    // A timer left running could end the first showing early if the component were enabled again.
    m_firstTimer.Kill();
    idleCounter = 0.0f;
    inputting = false;
    firstTime = false;
}

void UIControlHint::Update()
{
    if (inputting)
    {
        return;
    }
    if (idleCounter > kIdleSeconds && HintObj && !HintObj->ActiveSelf())
    {
        ShowHint(true);
    }
    idleCounter += Time::DeltaTime();
}

void UIControlHint::PlayerController_onInputStarted()
{
    inputting = true;
    // During the first showing input does not hide the hint; the timer does.
    if (!firstTime)
    {
        ShowHint(false);
    }
}

void UIControlHint::PlayerController_onInputEnded()
{
    inputting = false;
    idleCounter = 0.0f;
}
