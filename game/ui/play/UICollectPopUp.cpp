/*
 * Fills a pooled pop-up with an earnings amount and closes it after one collect, plain or doubled
 * by a rewarded video. Both buttons end in DoCollect, which plays the effects and, after
 * kCloseAfterSeconds, returns the object to the pool. The caller's callback runs once: at the
 * press when instantCB is set, otherwise from the completion handed to the pool. collected and
 * m_videoPending together block further presses, and Initialize clears both, so it has to run at
 * every opening.
 */
#include "game/ui/play/UICollectPopUp.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/progress/CurrencyType.h"
#include "game/services/QAV_AdManager.h"
#include "game/session/GameManager.h"
#include "game/session/ScoringSystem.h"

#include <string>

using namespace engine;

void UICollectPopUp::Initialize() { Initialize(ScoringSystem::Instance()->GetSessionScore(), false, {}, false); }

void UICollectPopUp::Initialize(std::int64_t earnings, bool isBest, std::function<void()> onCollectCB, bool instant)
{
    totalEarnings = earnings;
    collectCB = std::move(onCollectCB);
    instantCB = instant;
    collected = false;
    m_videoPending = false;
    if (DoubleMoneyText)
    {
        DoubleMoneyText->text = std::to_string(doubleMult) + "X";
    }
    if (EarningsText)
    {
        EarningsText->text = "$ " + std::to_string(earnings);
    }
    if (DoubleEarningsText)
    {
        // The label shows the whole doubled sum, while DoubleCollect pays only the part above the
        // earnings: for 100 and a doubleMult of 2 it reads "$ 200" and the extra is 100.
        DoubleEarningsText->text = "$ " + std::to_string(earnings * doubleMult);
    }
    if (burstFX)
    {
        burstFX->GetTransform().SetLocalScale(Vector3(0.75f));
        // Left off here so that DoCollect can start it at the press.
        burstFX->SetActive(false);
    }
    // Asked once per opening, for the colours only. The button is not recoloured if availability
    // changes later, which is why DoubleCollect asks again.
    const bool video = QAV_AdManager::Instance()->IsRewardedVideoAvailable();
    if (DoubleBG)
    {
        DoubleBG->color = QAV_Utilities::hexToColor(video ? doubleCol : disabledCol);
    }
    if (DoubleBGShad)
    {
        DoubleBGShad->color = QAV_Utilities::hexToColor(video ? doubleColShad : disabledColShad);
    }
    if (bestScoreFX)
    {
        // Also switches the effect off when isBest is false, since a pooled object may still have
        // it on from an earlier opening.
        bestScoreFX->SetActive(isBest);
    }
    if (isBest)
    {
        AudioManager::Instance()->PlayAudioClip("ConfettiExplode", 1.0f);
        AudioManager::Instance()->PlayAudioClip("Cheer", 0.5f);
    }
}

void UICollectPopUp::Collect()
{
    if (collected || m_videoPending)
    {
        return;
    }
    DoCollect();
}

// Shared end of both buttons. It tests no guard itself, so callers must have checked collected
// first. It gives no currency: the plain amount is left to the callback.
void UICollectPopUp::DoCollect()
{
    if (instantCB && collectCB)
    {
        std::function<void()> callback = std::move(collectCB);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. The
        // delayed close below then finds no callback and cannot run it a second time.
        collectCB = nullptr;
        callback();
    }
    collected = true;
    if (burstFX)
    {
        burstFX->SetActive(false); // replays from its start
        burstFX->SetActive(true);
    }
    AudioManager::Instance()->PlayAudioClip("Collect", 0.7f);
    Ref<UICollectPopUp> self(this);
    TweenService::DelayedCall(kCloseAfterSeconds,
                              [self]
                              {
                                  // The pop-up may be gone when the delay ends, so the Ref is
                                  // tested before use, and again in the pool's completion.
                                  if (!self)
                                  {
                                      return;
                                  }
                                  ObjectPool::Instance()->ReturnItemToPool(&self->GetGameObject(),
                                                                           [self]
                                                                           {
                                                                               if (!self)
                                                                               {
                                                                                   return;
                                                                               }
                                                                               self->collected = false;
                                                                               // Taken out of the member before it is called, so a
                                                                               // callback that opens this same pop-up again can
                                                                               // store a new collectCB without it being
                                                                               // overwritten.
                                                                               std::function<void()> callback =
                                                                                   std::move(self->collectCB);
                                                                               self->collectCB = nullptr;
                                                                               if (callback)
                                                                               {
                                                                                   callback();
                                                                               }
                                                                           });
                              });
}

void UICollectPopUp::DoubleCollect()
{
    if (collected || m_videoPending || !QAV_AdManager::Instance()->IsRewardedVideoAvailable())
    {
        return;
    }
    // Set before the video is requested: if the result came back at once, setting it afterwards
    // would leave the flag on and both buttons dead.
    m_videoPending = true;
    Ref<UICollectPopUp> self(this);
    QAV_AdManager::Instance()->ShowRewardedVideo(
        [self](bool watched)
        {
            if (!self)
            {
                return;
            }
            self->m_videoPending = false;
            // An unwatched video pays nothing and leaves collected false, so with the pending flag
            // cleared either button can be pressed again.
            if (!watched || self->collected)
            {
                return;
            }
            // Only the part above the plain earnings: 250 with a doubleMult of 3 gives 500 extra.
            // Worked out before DoCollect, which may run the caller's callback.
            const std::int64_t extra = self->totalEarnings * (self->doubleMult - 1);
            self->DoCollect();
            GameManager::Instance()->GiveVirtualCurrency(CurrencyType::Cash, extra);
        });
}

void UICollectPopUp::OnDisable() { m_videoPending = false; }
