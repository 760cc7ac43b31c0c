/*
 * Pays out the offline reward in one guarded sequence. CollectReward swaps the button for the
 * amount and hands a completion function to the burst screen; that leads to Collected, which runs
 * the opener's callback and then CloseMenu. When no burst screen can be had, the same function is
 * called at once, so both routes end alike.
 */
#include "game/ui/shell/UIOfflineGemsRewardMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/IVirtualCurrencyRewardScreen.h"
#include "game/ui/UIScreenOpener.h"

#include <string>

using namespace engine;

namespace
{
void Show(const Ref<GameObject>& go, bool shown)
{
    if (go)
    {
        go->SetActive(shown);
    }
}
} // namespace

void UIOfflineGemsRewardMenu::Initialize(std::int32_t gemsEarned, std::function<void()> callbackOnCollect)
{
    m_collected = false;
    m_closing = false;
    Show(CollectObj, true);
    Show(AfterAmtObj, false);
    onCollect = std::move(callbackOnCollect);
    if (AfterCollectAmtDisplayText)
    {
        // The plus sign joins the number before the condition chooses: 25 gives "+25", 0 gives
        // "+0" and -3 gives just "-".
        AfterCollectAmtDisplayText->text = gemsEarned < 0 ? "-" : "+" + std::to_string(gemsEarned);
    }
    if (GemsEarnedText)
    {
        GemsEarnedText->text = std::to_string(gemsEarned);
    }
    rewardAmt = gemsEarned;
}

void UIOfflineGemsRewardMenu::ResetToDefaults()
{
    m_collected = false;
    m_closing = false;
    onCollect = nullptr;
}

void UIOfflineGemsRewardMenu::CollectReward()
{
    if (m_collected || m_closing)
    {
        return; // the reward is collected once per opening, however often the button is pressed
    }
    m_collected = true;
    Show(CollectObj, false);
    Show(AfterAmtObj, true);
    Ref<UIOfflineGemsRewardMenu> self(this);
    auto done = [self]
    {
        if (self)
        {
            self->Collected();
        }
    };
    GameObject* burst = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_VirtualCurrencyReward");
    auto* screen = burst ? burst->GetComponent<IVirtualCurrencyRewardScreen>() : nullptr;
    if (screen == nullptr)
    {
        // Without the burst screen the reward must still reach the player.
        Log::Warning(
            "UIOfflineGemsRewardMenu: no reward burst screen (\"UI_VirtualCurrencyReward\"); collecting without it");
        if (burst)
        {
            // An item that came without the reward interface is given back, or it would stay out
            // of the pool unused.
            ObjectPool::Instance()->ReturnItemToPool(burst);
        }
        done();
        return;
    }
    screen->InitializeFor("Gems", rewardAmt, done);
}

void UIOfflineGemsRewardMenu::Collected()
{
    // Moved to a local and cleared before the call, so a callback that leads back here finds
    // nothing to run twice. The explicit null is needed because a moved-from std::function has no
    // specified content.
    std::function<void()> callback = std::move(onCollect);
    onCollect = nullptr;
    if (callback)
    {
        callback();
    }
    CloseMenu();
}

void UIOfflineGemsRewardMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}
