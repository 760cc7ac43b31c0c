/*
 * Puts a timed yes-or-no offer on screen and reports how it ended. Initialize opens it and starts
 * the countdown; after that WatchAd, Skip and the end of the countdown compete, and the first to
 * set isClosed wins. Skip and the countdown finish through Answer, while WatchAd closes the offer
 * itself because its result arrives later, from the ad manager.
 */
#include "game/ui/play/UIWatchRewardedVideo.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/services/QAV_AdManager.h"

#include <string>

using namespace engine;

void UIWatchRewardedVideo::Initialize(int rewardAmt, std::function<void(bool)> onCallback)
{
    isClosed = false;
    if (RewardText)
    {
        RewardText->text = "+" + std::to_string(rewardAmt);
    }
    if (FillerImage)
    {
        FillerImage->SetFillAmount(1.0f);
    }
    onCompleteCallback = std::move(onCallback);
    // A countdown left from an earlier offer would otherwise run out and answer this one with
    // false.
    m_countdown.Kill();
    Ref<UIWatchRewardedVideo> self(this);
    Ref<ui::Image> filler = FillerImage;
    m_countdown = TweenService::Value(1.0f, 0.0f, timerTime,
                                      [filler](float v)
                                      {
                                          if (filler)
                                          {
                                              filler->SetFillAmount(v);
                                          }
                                      })
                      .SetTarget(this)
                      .OnComplete(
                          [self]
                          {
                              if (self)
                              {
                                  self->Answer(false);
                              }
                          });
}

void UIWatchRewardedVideo::WatchAd()
{
    if (isClosed)
    {
        return;
    }
    isClosed = true; // a second press while the video plays starts nothing
    m_countdown.Kill();
    Ref<UIWatchRewardedVideo> self(this);
    // The callback moves into the video's closure, so the caller still hears the result if the
    // pop-up is gone by then.
    std::function<void(bool)> callback = std::move(onCompleteCallback);
    onCompleteCallback = nullptr;
    QAV_AdManager::Instance()->ShowRewardedVideo(
        [self, callback](bool watched)
        {
            if (callback)
            {
                callback(watched);
            }
            // Checked after the callback, since the pop-up may have been destroyed while the video
            // played or by the callback itself.
            if (self)
            {
                ObjectPool::Instance()->ReturnItemToPool(&self->GetGameObject());
            }
        });
}

void UIWatchRewardedVideo::Skip()
{
    if (isClosed)
    {
        return;
    }
    m_countdown.Kill();
    Answer(false);
}

void UIWatchRewardedVideo::Answer(bool watched)
{
    if (isClosed)
    {
        return; // the countdown ending after an answer (or an answer after it ended) says nothing more
    }
    // Set before the callback runs, so a callback that leads back to Skip or WatchAd stops at
    // their first check.
    isClosed = true;
    std::function<void(bool)> callback = std::move(onCompleteCallback);
    onCompleteCallback = nullptr;
    if (callback)
    {
        callback(watched);
    }
    // Reached without a callback too: the pop-up goes back to the pool either way.
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

// Keeps the countdown from answering after the pop-up has been disabled.
void UIWatchRewardedVideo::OnDisable() { m_countdown.Kill(); }
