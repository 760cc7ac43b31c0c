/*
 * Keeps one upgrade button in step with the upgrade manager and turns its presses into levels.
 * Refresh is where state is read and the widgets are written; enabling, the three event
 * connections and the purchase callbacks all lead to it. A press goes either straight to a paid
 * level or through OfferFreeUpgrade, FreeUpgradeAnswered and a rewarded video to a free one.
 * Prices and availability are not stored, so each step asks the managers again.
 */
#include "game/ui/play/UIUpgradeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crowd/IncrementalManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/VirtualItem.h"
#include "game/services/QAV_AdManager.h"
#include "game/ui/UIConfirmMenu.h"

#include <string>

using namespace engine;

void UIUpgradeButton::OnEnable()
{
    Ref<UIUpgradeButton> self(this);
    // The tab's type is ignored: a tap on any tab refreshes this button, whatever it sells.
    m_tabSelected = Connection(onUpgradeTabSelected,
                               [self](UpgradeType)
                               {
                                   if (self)
                                   {
                                       self->Refresh();
                                   }
                               });
    m_upgraded = Connection(IncrementalManager::onUpgradeType,
                            [self](UpgradeType type)
                            {
                                if (self)
                                {
                                    self->IncrementalManager_onUpgradeType(type);
                                }
                            });
    // Cash that arrives while the menu is open (a level's payout, a reward) can make it affordable.
    m_balance = Connection(QAVVirtualStorage::VirtualItem::onItemBalanceUpdated,
                           [self](QAVVirtualStorage::VirtualItem& item, int64_t, int64_t added)
                           {
                               // Spending is a purchase, whose own refresh rule (0.25 s later) applies.
                               if (self && added > 0 && item.ItemID() == "Cash")
                               {
                                   self->Refresh();
                               }
                           });
    // Events raised while the button was disabled were not heard, so the present state is read
    // once here.
    Refresh();
}

void UIUpgradeButton::OnDisable()
{
    m_tabSelected.Reset();
    m_upgraded.Reset();
    m_balance.Reset();
    // The delayed refresh is a tween, not a connection, so it needs its own stop; otherwise it
    // could still run on a disabled button.
    m_delayedRefresh.Kill();
}

void UIUpgradeButton::IncrementalManager_onUpgradeType(UpgradeType type)
{
    // The button whose upgrade was bought updates at once; the others go on to the delayed refresh
    // below.
    if (type == Type)
    {
        Refresh();
        return;
    }
    // The cash just spent may have made this one unaffordable.
    m_delayedRefresh.Kill();
    // With the pending refresh just killed, purchases in quick succession end in a single refresh:
    // buying at 0 s and 0.1 s refreshes this button once, at 0.35 s.
    Ref<UIUpgradeButton> self(this);
    m_delayedRefresh = TweenService::DelayedCall(kOtherRefreshDelaySeconds,
                                                 [self]
                                                 {
                                                     if (self)
                                                     {
                                                         self->Refresh();
                                                     }
                                                 })
                           .SetTarget(this);
}

void UIUpgradeButton::Refresh()
{
    IncrementalManager* upgrades = IncrementalManager::Instance();
    const bool maxed = upgrades->IsMaxxed(Type);
    if (UpgradeAmtText)
    {
        // The next cost is asked for only while there is a next level to price.
        UpgradeAmtText->text = maxed ? "MAX" : std::to_string(upgrades->GetNextUpgradeCostFor(Type));
    }
    if (CostIcon)
    {
        CostIcon->SetActive(!maxed);
    }
    if (TitleText)
    {
        TitleText->text = upgrades->GetUpgradeTextFor(Type);
    }
    if (SecTitleText)
    {
        SecTitleText->text = std::to_string(upgrades->GetCurrUpgradeLevelFor(Type));
    }
    // The price presentation is restored first because the video branch below only switches
    // towards the video. Without this, a button that once offered a video would keep offering it
    // after becoming affordable.
    if (DefaultOption)
    {
        DefaultOption->SetActive(true);
    }
    if (RVOption)
    {
        RVOption->SetActive(false);
    }
    const bool available = upgrades->IsNextUpgradeAvailableFor(Type);
    if (AvailableFX)
    {
        AvailableFX->SetActive(available);
    }
    if (UpgradeBtnImg)
    {
        UpgradeBtnImg->color = available ? upgrades->GetColorForUpgrade(Type) : kUnavailableColor;
    }
    // The ad manager is asked only when the upgrade cannot be bought, so a paid level takes
    // precedence over a video.
    const bool video = !available && QAV_AdManager::Instance()->IsRewardedVideoAvailable();
    if (video)
    {
        if (RVOption)
        {
            RVOption->SetActive(true);
        }
        // The price is hidden only when there is a video presentation to take its place; without
        // one it stays visible, though a press still offers the video.
        if (DefaultOption && RVOption)
        {
            DefaultOption->SetActive(false);
        }
    }
    if (UpgradeBtn)
    {
        // Follows the same two conditions as OnClickUpgrade: available means a press buys, video
        // means a press makes the offer, and with neither the button is dead.
        UpgradeBtn->interactable = available || video;
    }
}

void UIUpgradeButton::OnClickUpgrade()
{
    IncrementalManager* upgrades = IncrementalManager::Instance();
    // Checked again at the press, since the balance may have changed after the last refresh.
    if (upgrades->IsNextUpgradeAvailableFor(Type))
    {
        Ref<UIUpgradeButton> self(this);
        // False asks for a paid level; the video path passes true for a free one. The callback
        // ignores its result and refreshes either way.
        upgrades->UpgradeFor(Type, false,
                             [self](bool)
                             {
                                 if (self)
                                 {
                                     self->Refresh();
                                 }
                             });
        return;
    }
    if (QAV_AdManager::Instance()->IsRewardedVideoAvailable())
    {
        OfferFreeUpgrade();
    }
}

void UIUpgradeButton::OfferFreeUpgrade()
{
    GameObject* menu = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ConfirmMenu");
    auto* confirm = menu ? menu->GetComponent<UIConfirmMenu>() : nullptr;
    // If the pool yields no confirm menu the offer is dropped, and no video is played without the
    // player's answer.
    if (confirm == nullptr)
    {
        return;
    }
    Ref<UIUpgradeButton> self(this);
    confirm->Init("Out of Gems!", "Watch ad for free upgrade?",
                  [self](bool yes)
                  {
                      if (self)
                      {
                          self->FreeUpgradeAnswered(yes);
                      }
                  });
}

void UIUpgradeButton::FreeUpgradeAnswered(bool yes)
{
    if (!yes)
    {
        return;
    }
    Ref<UIUpgradeButton> self(this);
    // Copied now so that the level granted later is the one offered, even if the button is
    // destroyed while the video plays.
    const UpgradeType type = Type;
    QAV_AdManager::Instance()->ShowRewardedVideo(
        [self, type](bool watched)
        {
            if (!watched)
            {
                // A video that was not watched to its reward gives nothing, and the button stays
                // as it was.
                return;
            }
            // Free: no charge and no availability check (it may go past the maximum).
            TweenService::DelayedCall(kFreeUpgradeDelaySeconds,
                                      [self, type]
                                      {
                                          // Runs without checking self, and the delayed call has
                                          // no target that OnDisable could cancel, so a watched
                                          // video still pays its level when the button has gone;
                                          // only the refresh needs the button.
                                          IncrementalManager::Instance()->UpgradeFor(type, true, {});
                                          if (self)
                                          {
                                              self->Refresh();
                                          }
                                      });
        });
}

// The event is static and shared by the buttons, so this one, while enabled, hears its own tap and
// refreshes through its connection.
void UIUpgradeButton::OnClickTab() { onUpgradeTabSelected.Raise(Type); }
