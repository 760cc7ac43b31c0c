/*
 * Runs a resume countdown as a chain of real-time tweens: Initialize lays out the button and the
 * first digit, a press queues the later steps, and the last step starts the time-scale ramp whose
 * end hands the panel back to the pool. Real time matters because tweens on game time would stand
 * still at a time scale of 0. m_started lets one press through until Initialize runs again.
 */
#include "game/ui/play/UIResumeGame.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"

using namespace engine;

void UIResumeGame::Initialize()
{
    m_started = false;
    if (ResumeButtonObj)
    {
        ResumeButtonObj->SetActive(true);
    }
    if (CountDownObj)
    {
        CountDownObj->SetActive(false);
    }
    if (CountdownText)
    {
        CountdownText->text = "3";
    }
}

void UIResumeGame::ResumeGame()
{
    if (m_started)
    {
        return;
    }
    m_started = true;
    if (ResumeButtonObj)
    {
        ResumeButtonObj->SetActive(false);
    }
    if (CountDownObj)
    {
        CountDownObj->SetActive(true);
    }
    Ref<UIResumeGame> self(this);
    Ref<ui::Text> label = CountdownText;
    // Makes one callback per digit. The label is held by Ref, so a label destroyed meanwhile is
    // skipped, and the texts passed in are string literals, which outlive the tweens.
    auto show = [label](const char* text)
    {
        return [label, text]
        {
            if (label)
            {
                label->text = text;
            }
        };
    };
    // All the steps are queued at once, each measured from the press: "2" at 1 s, "1" at 2 s, and
    // the cleared label with the ramp at 3 s.
    TweenService::DelayedCall(kStepSeconds, show("2")).SetRealTime().SetTarget(this);
    TweenService::DelayedCall(2 * kStepSeconds, show("1")).SetRealTime().SetTarget(this);
    TweenService::DelayedCall(3 * kStepSeconds,
                              [self, label]
                              {
                                  if (!self)
                                  {
                                      return;
                                  }
                                  if (label)
                                  {
                                      label->text.clear();
                                  }
                                  // The ramp is given no target, so the kill in OnDisable does not
                                  // stop it: once begun, it carries the time scale to 1 even if
                                  // the panel is disabled.
                                  TweenService::Value(0.0f, 1.0f, kSpeedUpSeconds,
                                                      [](float v) { Time::SetTimeScale(v); })
                                      .SetRealTime()
                                      .OnComplete(
                                          [self]
                                          {
                                              // Cleared before the check on self, so the flag is
                                              // reset even when the panel no longer exists.
                                              GameManager::Instance()->isResuming = false;
                                              if (self)
                                              {
                                                  ObjectPool::Instance()->ReturnItemToPool(&self->GetGameObject());
                                              }
                                          });
                              })
        .SetRealTime()
        .SetTarget(this);
}

// Drops the countdown steps still waiting, so a panel put away early does not start the ramp
// later.
void UIResumeGame::OnDisable() { TweenService::KillTweensOf(this); }
