/*
 * Runs a countdown that ends in a skip unless the player asks for a rewarded video first. The
 * ring, the skip button and an unwatched video all end in OnSkip, while a watched video raises
 * onContinueGame and leaves the skip callback unrun. m_ended lets the first of these win, and both
 * timers carry this menu as their target so that one kill stops them together.
 */
#include "game/ui/play/UIContinueGameMenu.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "game/framework/ObjectPool.h"
#include "game/services/QAV_AdManager.h"

using namespace engine;

void UIContinueGameMenu::Init(std::function<void()> negCallback)
{
    m_ended = false;
    skipCallback = std::move(negCallback);
    if (NoThanksBtnObj)
    {
        NoThanksBtnObj->SetActive(false);
    }
    // Timers left from an earlier Init would otherwise skip the new countdown early.
    TweenService::KillTweensOf(this);
    Ref<UIContinueGameMenu> self(this);
    Ref<ui::Image> filler = FillerImg;
    TweenService::Value(kCountdownSeconds, 0.0f, kCountdownSeconds,
                        [filler](float v)
                        {
                            if (filler)
                            {
                                // v runs from 5 to 0, so the fill runs from 1 to 0. With OutSine
                                // it drops fastest at the start: halfway through the time, v is
                                // about 1.46 and the ring about 0.29 full.
                                filler->SetFillAmount(v / kCountdownSeconds);
                            }
                        })
        .SetEase(Ease::OutSine)
        .SetRealTime()
        .SetTarget(this)
        .OnComplete(
            [self]
            {
                if (self)
                {
                    self->OnSkip();
                }
            });
    Ref<GameObject> noThanks = NoThanksBtnObj;
    TweenService::DelayedCall(kNoThanksAfterSeconds,
                              [noThanks]
                              {
                                  if (noThanks)
                                  {
                                      noThanks->SetActive(true);
                                  }
                              })
        .SetRealTime()
        .SetTarget(this);
}

void UIContinueGameMenu::OnContinue()
{
    if (m_ended)
    {
        return;
    }
    m_ended = true;
    // Stops the countdown, so the ring cannot run out while the video plays.
    TweenService::KillTweensOf(this);
    Ref<UIContinueGameMenu> self(this);
    QAV_AdManager::Instance()->ShowRewardedVideo(
        [self](bool watched)
        {
            if (!self)
            {
                return;
            }
            if (watched)
            {
                onContinueGame.Raise();
                self->Close();
                return;
            }
            // OnSkip returns at once while m_ended is set, so it is cleared here to let the skip
            // go through.
            self->m_ended = false;
            self->OnSkip();
        });
}

void UIContinueGameMenu::OnSkip()
{
    if (m_ended)
    {
        return; // the ring running out after a tap (or a tap after it ran out) skips nothing more
    }
    m_ended = true;
    TweenService::KillTweensOf(this);
    // Moved out and emptied before the call, so the callback cannot run twice. It runs before the
    // menu goes back to the pool.
    std::function<void()> callback = std::move(skipCallback);
    skipCallback = nullptr;
    if (callback)
    {
        callback();
    }
    Close();
}

void UIContinueGameMenu::Close() { ObjectPool::Instance()->ReturnItemToPool(&GetGameObject()); }

void UIContinueGameMenu::OnDisable() { TweenService::KillTweensOf(this); }
