/*
 * Shows a title and an amount, then calls back once when a timer runs out. Init stores the
 * details, shows the labels and starts the timer, whose end runs the stored callback. The timer
 * has the panel as its target, so a new Init or a disable cancels it.
 */
#include "game/ui/UICoinsPanel.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"

using namespace engine;

void UICoinsPanel::Init(const CoinDetails& details, bool ShowRV)
{
    (void)ShowRV; // no ads network: the video offer is never shown
    // The details are copied because the callback is needed after the caller's reference may be
    // gone.
    cd = details;
    // ResetToDefaults switches the labels off, so a reused panel has to switch them on again.
    for (const Ref<ui::Text>& label : {ScoreText, CoinsText})
    {
        if (label)
        {
            label->GetGameObject().SetActive(true);
        }
    }
    if (ScoreText)
    {
        ScoreText->text = details.ScoreText;
    }
    if (CoinsText)
    {
        CoinsText->text = details.CoinsText;
    }
    // A second Init restarts the wait: called 1 s after the first, it moves the callback to 2.75
    // s, and the first timer no longer fires.
    TweenService::KillTweensOf(this);
    Ref<UICoinsPanel> self(this);
    TweenService::DelayedCall(kOpeningSeconds,
                              [self]
                              {
                                  if (self)
                                  {
                                      self->OpeningTimerEnded();
                                  }
                              })
        .SetTarget(this);
}

void UICoinsPanel::OpeningTimerEnded()
{
    if (cd.onAnimCompleteCB)
    {
        // Running a local copy keeps the function alive if the callback calls Init on this panel
        // and so replaces cd.
        std::function<void()> callback = cd.onAnimCompleteCB; // it may open another panel or reload
        callback();
    }
}

void UICoinsPanel::ResetToDefaults()
{
    for (const Ref<ui::Text>& label : {ScoreText, CoinsText})
    {
        if (label)
        {
            label->GetGameObject().SetActive(false);
        }
    }
}

void UICoinsPanel::OnDisable() { TweenService::KillTweensOf(this); }
