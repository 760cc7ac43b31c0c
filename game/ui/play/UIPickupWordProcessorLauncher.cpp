/*
 * Ties three game events to two pooled screens: a picked letter leads to ShowBanner, a finished
 * level to HideBanner and then OpenPanelIfProgressed, and a game end to HideBanner alone. The
 * subscriptions last from OnEnable to OnDisable. The banner taken from the pool is kept in
 * m_banner, which decides whether the next letter fetches a banner or refreshes the one on screen.
 */
#include "game/ui/play/UIPickupWordProcessorLauncher.h"

#include "engine/tween/TweenService.h"
#include "game/crowd/AlphabetPickup.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/session/GameManager.h"
#include "game/session/PickupWordProgress.h"
#include "game/ui/play/UIPickupWordProcessor.h"
#include "game/ui/play/UIPickupWordProcessorBasic.h"
#include "game/ui/play/UIPickupWordProcessorScreens.h"

using namespace engine;

void UIPickupWordProcessorLauncher::OnEnable()
{
    Ref<UIPickupWordProcessorLauncher> self(this);
    m_letter = AlphabetPickup::onAlphabetPickup.Subscribe(
        [self](char)
        {
            // After the progress is recorded, whichever listener hears the letter first.
            Tweens::DelayedCall(0.0f,
                                [self]
                                {
                                    if (self)
                                    {
                                        self.Get()->ShowBanner();
                                    }
                                })
                .SetTarget(self.Get());
        });
    m_finished = GameManager::onLevelFinished.Subscribe(
        [this](int)
        {
            HideBanner();
            OpenPanelIfProgressed();
        });
    m_ended = GameManager::onGameEnd.Subscribe([this] { HideBanner(); });
}

void UIPickupWordProcessorLauncher::OnDisable()
{
    AlphabetPickup::onAlphabetPickup.Unsubscribe(m_letter);
    GameManager::onLevelFinished.Unsubscribe(m_finished);
    GameManager::onGameEnd.Unsubscribe(m_ended);
    // A letter picked just before disabling may still have its ShowBanner call queued; that call
    // was targeted at this object, so it is dropped here.
    Tweens::KillTweensOf(this);
}

void UIPickupWordProcessorLauncher::ShowBanner()
{
    ObjectPool* pool = ObjectPool::Instance();
    // A banner that was never fetched, or that was switched off elsewhere, is taken from the pool
    // again; only one that is still active is refreshed in place.
    if (!m_banner || !m_banner->ActiveSelf())
    {
        m_banner = pool ? pool->GetItemFromPool(GameTags::UI, PickupWordScreens::kBannerName) : nullptr;
        return; // enabling it showed the progress
    }
    if (auto* banner = m_banner->GetComponent<UIPickupWordProcessorBasic>())
    {
        banner->Refresh();
    }
}

void UIPickupWordProcessorLauncher::HideBanner()
{
    if (m_banner && m_banner->ActiveSelf() && ObjectPool::Instance() != nullptr)
    {
        ObjectPool::Instance()->ReturnItemToPool(m_banner.Get());
    }
    // Forgotten even when nothing was returned above, so the next letter starts with a fresh
    // fetch.
    m_banner = nullptr;
}

GameObject* UIPickupWordProcessorLauncher::OpenPanelIfProgressed()
{
    GameManager* gm = GameManager::Instance();
    GameDataManager* store = GameDataManager::Instance();
    ObjectPool* pool = ObjectPool::Instance();
    if (gm == nullptr || store == nullptr || pool == nullptr || gm->PickupWordsList.empty())
    {
        return nullptr;
    }
    auto data = store->GetPickupWordsData();
    const bool complete = data && PickupWordProgress::IsComplete(*data);
    // Either reason is enough: a complete word opens the panel even after a level in which no
    // letter was picked, so its reward can still be collected.
    if (gm->sessionPickupLetterIndices.empty() && !complete)
    {
        return nullptr;
    }
    GameObject* go = pool->GetItemFromPool(GameTags::UI, PickupWordScreens::kPanelName);
    if (auto* panel = go ? go->GetComponent<UIPickupWordProcessor>() : nullptr)
    {
        panel->Initialize();
    }
    return go;
}
