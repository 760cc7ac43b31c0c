/*
 * Shows a score and a coin amount, then after an opening delay reports completion and may offer a
 * rewarded video for a limited time. Init starts the sequence, and the details it stores drive
 * each later step. A tap on the offer ends its countdown and plays the video; a watched one counts
 * the coins up and sends a burst of icons towards the currency display. Tweens targeting the panel
 * and those targeting the offer object are separate groups and have to be stopped separately.
 */
#include "game/ui/play/UICoinsPanel.h"

#include "engine/core/Random.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/QAV_AdManager.h"
#include "game/ui/play/UICoinDynamic.h"

#include <cmath>
#include <string>

using namespace engine;

void UICoinsPanel::Init(const CoinDetails& details, bool ShowRV)
{
    cd = details;
    // Each Init allows one more video.
    m_rvPressed = false;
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
    if (RVObj)
    {
        RVObj->SetActive(false);
    }
    // Stops an opening delay or coin count left from an earlier Init, which would otherwise act on
    // the new details.
    TweenService::KillTweensOf(this);
    Ref<UICoinsPanel> self(this);
    TweenService::DelayedCall(kOpeningSeconds,
                              [self, ShowRV]
                              {
                                  if (self)
                                  {
                                      self->OpeningTimerEnded(ShowRV);
                                  }
                              })
        .SetTarget(this);
}

void UICoinsPanel::OpeningTimerEnded(bool ShowRV)
{
    if (cd.onAnimCompleteCB)
    {
        std::function<void()> callback = cd.onAnimCompleteCB; // it may open another panel or reload
        callback();
    }
    // Both must agree: the caller's flag and the one in the details. This step comes after the
    // completion callback has returned.
    if (ShowRV && cd.canShowRV)
    {
        ShowRewardedVideoOption();
    }
}

void UICoinsPanel::ShowRewardedVideoOption()
{
    if (!RVObj)
    {
        return;
    }
    if (RVMsg)
    {
        RVMsg->text = cd.RVMsg;
    }
    RVObj->SetActive(true);
    // Ends an earlier countdown on the same object, whose completion would hide the new offer too
    // soon.
    TweenService::KillTweensOf(RVObj.Get());
    Ref<ui::Image> filler = RVFiller;
    Ref<GameObject> offer = RVObj;
    if (filler)
    {
        filler->SetFillAmount(1.0f);
    }
    // The filler empties over cd.RVTimer seconds, fast at first and slower towards the end, and
    // the offer disappears when it reaches zero. The tween runs even without a filler image,
    // because it is also the offer's time limit.
    TweenService::Value(1.0f, 0.0f, cd.RVTimer,
                        [filler](float v)
                        {
                            if (filler)
                            {
                                filler->SetFillAmount(v);
                            }
                        })
        .SetEase(Ease::OutSine)
        .SetTarget(RVObj.Get())
        .OnComplete(
            [offer]
            {
                if (offer)
                {
                    offer->SetActive(false);
                }
            });
}

void UICoinsPanel::OnRVClick()
{
    if (m_rvPressed)
    {
        return; // one video per offer, however many taps
    }
    m_rvPressed = true;
    if (RVObj)
    {
        // Stops the countdown, which has no more to do once the offer is hidden.
        TweenService::KillTweensOf(RVObj.Get());
        RVObj->SetActive(false);
    }
    Ref<UICoinsPanel> self(this);
    QAV_AdManager::Instance()->ShowRewardedVideo(
        [self](bool watched)
        {
            // The video may outlast the panel, so the reference is tested before use.
            if (self)
            {
                self->RewardedVideoDone(watched);
            }
        });
}

// Passes the outcome on whether or not the video was watched; the count-up and burst follow only a
// watched one.
void UICoinsPanel::RewardedVideoDone(bool watched)
{
    if (cd.onRVCB)
    {
        // Called through a copy, because the callback may call Init, which overwrites cd and with
        // it the function being run.
        std::function<void(bool)> callback = cd.onRVCB;
        callback(watched);
    }
    if (!watched)
    {
        return;
    }
    Ref<ui::Text> amount = CoinsText;
    TweenService::Value(static_cast<float>(cd.totalCoinsGained), static_cast<float>(cd.afterRVCoinsGained),
                        kRVCountSeconds,
                        [amount](float v)
                        {
                            if (amount)
                            {
                                // Fractions are cut off, so 149.8 shows as "+149" and the final
                                // amount appears only when the tween reaches it.
                                amount->text = "+" + std::to_string(static_cast<long long>(std::trunc(v)));
                            }
                        })
        .SetTarget(this);
    StartCoinsCollect(0.0f, {});
}

void UICoinsPanel::StartCoinsCollect(float initDelay, std::function<void()> OnComplete)
{
    StartRoutine(ProcessCoinsCollect(initDelay, std::move(OnComplete)));
}

// Runs as a timed sequence: initial delay, burst effect, short pause, icons one by one, closing
// pause, then the callback. The callback is optional, and an empty one is skipped.
Routine UICoinsPanel::ProcessCoinsCollect(float initDelay, std::function<void()> OnComplete)
{
    co_await WaitForSeconds{initDelay};
    if (CoinsBurstFX)
    {
        CoinsBurstFX->SetActive(false); // replays from its start
        CoinsBurstFX->SetActive(true);
    }
    co_await WaitForSeconds{kBurstStartSeconds};
    // Both ends are measured from this panel, which is also the icons' parent. A missing label or
    // currency display falls back to the panel's centre, (0, 0).
    const Vector2 start =
        CoinsText ? UICoinDynamic::PointOn(GetGameObject(), CoinsText->GetGameObject()) : Vector2(0, 0);
    const Vector2 target = VCUI ? UICoinDynamic::PointOn(GetGameObject(), *VCUI) : Vector2(0, 0);
    for (int i = 0; i < kBurstIcons; ++i)
    {
        // Scatters the starts in a wide, flat band around the label: up to 200 units sideways but
        // only 10 up or down.
        const Vector2 offset(static_cast<float>(Random::Range(-200, 200)), static_cast<float>(Random::Range(-10, 10)));
        UICoinDynamic::Spawn(GetGameObject(), start + offset, Random::Range(1.0f, 1.25f), target);
        // A random gap of up to 0.05 s makes the icons leave as a stream; ten of them would take
        // at most about half a second, plus frame rounding.
        co_await WaitForSeconds{Random::Range(0.0f, 0.05f)};
    }
    co_await WaitForSeconds{kBurstEndSeconds};
    if (OnComplete)
    {
        OnComplete();
    }
}

// Hides both labels but leaves their texts alone; Init shows them again.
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

void UICoinsPanel::OnDisable()
{
    // Cancels the opening delay and the coin count, so the completion callback does not fire for a
    // panel closed during its opening.
    TweenService::KillTweensOf(this);
    if (RVObj)
    {
        // The countdown targets the offer object, so the call above does not reach it.
        TweenService::KillTweensOf(RVObj.Get());
    }
}
