/*
 * Plays the letters picked up for the current word, then either closes by itself or waits for a
 * tap that pays gems. Initialize resets the screen, copies the saved word data into pwd and starts
 * ProcessWord. That routine sets m_rewardReady once a complete word has been played, and
 * CollectReward works only after that. CollectReward stores the changed data, schedules the gems
 * and leaves closing to one of two callbacks; m_closing makes the close happen once.
 */
#include "game/ui/play/UIPickupWordProcessor.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/progress/CurrencyType.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/session/GameManager.h"
#include "game/session/PickupWordProgress.h"
#include "game/ui/UIGemFragments.h"

#include <memory>

using namespace engine;

namespace
{
void Show(const Ref<GameObject>& go, bool on)
{
    if (go)
    {
        go->SetActive(on);
    }
}

void Play(AudioManager* audio, const char* clip, float volume)
{
    if (audio != nullptr)
    {
        audio->PlayAudioClip(clip, volume, 1.0f);
    }
}
} // namespace

void UIPickupWordProcessor::Initialize()
{
    // Tweens and routines left from an earlier showing are stopped first, or they could reveal
    // letters or close the menu during the new one.
    Tweens::KillTweensOf(this);
    StopAllRoutines();
    m_rewardReady = false;
    m_closing = false;
    for (const Ref<ParticleSystem>& fx : {StarsFX, BurstFX})
    {
        if (fx)
        {
            fx->Stop(true);
        }
    }
    auto saved = GameDataManager::Instance()->GetPickupWordsData();
    currPickupWord = GameManager::Instance()->GetCurrentPickupWord(); // may start the list again and save
    saved = GameDataManager::Instance()->GetPickupWordsData();
    // A working copy, empty when nothing is saved. Changes to it reach the save only when
    // CollectReward stores it.
    pwd = saved ? *saved : PickupWordsData{};
    Show(WatchAdFor2XObj, false);
    Show(GemsGainedObject, false);
    Show(RewardReadyShineFX, false);
    if (GemsFragmentsScript)
    {
        GemsFragmentsScript->GetGameObject().SetActive(false);
    }
    Show(FingerTapHintObj, false);
    Show(RewardObj, true);
    if (RewardFillImage)
    {
        RewardFillImage->SetFillAmount(0.0f);
    }
    if (RewardAmtText)
    {
        RewardAmtText->text = std::to_string(PickupWordProgress::Reward(currPickupWord));
    }
    if (WordText)
    {
        WordText->text = currPickupWord;
    }
    // Started last, since the routine reads currPickupWord and pwd.
    StartRoutine(ProcessWord());
}

// The same k goes to the colouring and to the fill, which keeps the two in step.
void UIPickupWordProcessor::ShowLetters(int k)
{
    if (WordText)
    {
        WordText->text = PickupWordProgress::Formatted(currPickupWord, k, kPickedColor);
    }
    if (RewardFillImage)
    {
        RewardFillImage->SetFillAmount(PickupWordProgress::Fill(currPickupWord, k));
    }
}

Routine UIPickupWordProcessor::ProcessWord()
{
    GameManager* gm = GameManager::Instance();
    // Decides whether the word is complete and which letter counts to play one by one. Without a
    // game manager the session's letters count as none.
    const PickupWordProgress::Show show =
        PickupWordProgress::ShowFor(currPickupWord, pwd, gm ? gm->sessionPickupLetterIndices : std::vector<int>{});
    if (show.complete)
    {
        // A complete word starts from the plain text and empty fill that Initialize set, and
        // builds up from there.
        co_await WaitForSeconds{kStartWait};
        for (int k : show.steps)
        {
            ShowLetters(k);
            Play(AudioManager::Instance(), "Thud", 1.0f);
            co_await WaitForSeconds{kLetterWait};
        }
        Show(RewardReadyShineFX, true);
        // Set only after the last letter has been shown, so taps during the animation collect
        // nothing.
        m_rewardReady = true;
        Ref<GameObject> hint = FingerTapHintObj;
        if (hint)
        {
            // The hint object is the tween's target, so CollectReward can cancel a hint still
            // waiting without touching other tweens.
            Tweens::DelayedCall(kTapHintDelay, [hint] { Show(hint, true); }).SetTarget(hint.Get());
        }
        Play(AudioManager::Instance(), "WordComplete", 0.5f);
        co_return; // open for the tap
    }
    // For an unfinished word the starting state is shown at once, and only the listed steps are
    // animated after the wait.
    ShowLetters(show.startK);
    co_await WaitForSeconds{kStartWait};
    for (int k : show.steps)
    {
        ShowLetters(k);
        Play(AudioManager::Instance(), "Thud3", 1.0f);
        co_await WaitForSeconds{kLetterWait};
    }
    co_await WaitForSeconds{kCloseWait};
    // There is nothing to collect, so the menu closes without a tap.
    CloseMenu();
}

void UIPickupWordProcessor::CollectReward()
{
    if (!m_rewardReady || m_closing || !PickupWordProgress::IsComplete(pwd))
    {
        return;
    }
    // Cleared before any reward work, so a second tap stops at the test above and the gems are
    // scheduled once.
    m_rewardReady = false;
    if (FingerTapHintObj)
    {
        Tweens::KillTweensOf(FingerTapHintObj.Get());
        FingerTapHintObj->SetActive(false);
    }
    const int gems = PickupWordProgress::Collect(currPickupWord, pwd);
    if (GameStatistics* stats = GameStatistics::Instance())
    {
        stats->LogIncreasingStat("STAT_WORDS_COLLECTED", 1);
    }
    // Stored after Collect has run, as a separate copy, so later changes to pwd do not alter the
    // stored object.
    GameDataManager::Instance()->SetPickUpWordsData(std::make_shared<PickupWordsData>(pwd)); // stores and saves
    Ref<UIPickupWordProcessor> self(this);
    // Needs both the script and the target image. The value also decides who closes the menu: the
    // end of the flight, or the delayed call when nothing flies.
    const bool flies = GemsFragmentsScript && VCImg;
    if (flies)
    {
        GemsFragmentsScript->GetGameObject().SetActive(true);
        GemsFragmentsScript->Initialize(*VCImg.Get(),
                                        [self]
                                        {
                                            if (self)
                                            {
                                                self.Get()->CloseMenu();
                                            }
                                        });
    }
    // The call is given no target, so the KillTweensOf in Initialize does not cancel it. The
    // amount is captured by value and the gems are given even if this component is gone by then.
    Tweens::DelayedCall(kGiftDelay,
                        [self, gems, flies]
                        {
                            if (GameManager* gm = GameManager::Instance())
                            {
                                gm->GiveVirtualCurrency(CurrencyType::Gems, gems);
                            }
                            if (!flies && self)
                            {
                                self.Get()->CloseMenu();
                            }
                        });
    Show(RewardObj, false);
    if (GemsGainedText)
    {
        GemsGainedText->text = "+" + std::to_string(gems);
    }
    Show(GemsGainedObject, true);
    if (BurstFX)
    {
        BurstFX->Play(true);
    }
}

void UIPickupWordProcessor::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    // Set before the object is handed back, so a second closing callback does nothing.
    m_closing = true;
    m_rewardReady = false;
    GameObject* self = &GetGameObject();
    // An object without a PoolItem does not belong to the pool and is just switched off.
    if (self->GetComponent<PoolItem>() != nullptr && ObjectPool::Instance() != nullptr)
    {
        ObjectPool::Instance()->ReturnItemToPool(self);
    }
    else
    {
        self->SetActive(false);
    }
}
