/*
 * Shows one upgrade type's cost, level and availability, and passes taps on to the upgrade
 * manager. Refresh rereads everything from the manager, so the button keeps no copy of the upgrade
 * state; enabling, tab changes and purchases all end in it. Both event subscriptions and the
 * pending delayed refresh last only while the button is enabled.
 */
#include "game/ui/UIUpgradeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crowd/IncrementalManager.h"

#include <string>

using namespace engine;

void UIUpgradeButton::OnEnable()
{
    Ref<UIUpgradeButton> self(this);
    // The selected type is ignored: a tab change redraws this button whichever upgrade it shows.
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
    Refresh();
}

void UIUpgradeButton::OnDisable()
{
    m_tabSelected.Reset();
    m_upgraded.Reset();
    // Without this, a refresh scheduled just before disabling would still run on the disabled
    // button.
    m_delayedRefresh.Kill();
}

// A purchase of this button's own type redraws it at once. Other types redraw it after
// kOtherRefreshDelaySeconds, and each new purchase restarts that wait, so three quick ones lead to
// a single delayed redraw after the last.
void UIUpgradeButton::IncrementalManager_onUpgradeType(UpgradeType type)
{
    if (type == Type)
    {
        Refresh();
        return;
    }
    // The cash just spent may have made this one unaffordable.
    m_delayedRefresh.Kill();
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
        // The next cost is asked for only below the top level; a maxed upgrade shows a fixed word
        // and, just below, loses its cost icon.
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
    if (DefaultOption)
    {
        DefaultOption->SetActive(true);
    }
    // The ads facade offers no rewarded video, so an upgrade that cannot be bought is simply off.
    const bool available = upgrades->IsNextUpgradeAvailableFor(Type);
    if (UpgradeBtn)
    {
        UpgradeBtn->interactable = available;
    }
    if (AvailableFX)
    {
        AvailableFX->SetActive(available);
    }
    if (UpgradeBtnImg)
    {
        UpgradeBtnImg->color = available ? upgrades->GetColorForUpgrade(Type) : kUnavailableColor;
    }
}

void UIUpgradeButton::OnClickUpgrade()
{
    IncrementalManager* upgrades = IncrementalManager::Instance();
    // Asked again at the tap, because the button's interactable state dates from the last Refresh
    // and can lag behind a purchase of another type by the delay above.
    if (!upgrades->IsNextUpgradeAvailableFor(Type))
    {
        return;
    }
    Ref<UIUpgradeButton> self(this);
    upgrades->UpgradeFor(Type, false,
                         [self](bool)
                         {
                             // The result is not looked at: Refresh reads the manager's current
                             // state, which is right for either outcome.
                             if (self)
                             {
                                 self->Refresh();
                             }
                         });
}

void UIUpgradeButton::OnClickTab() { onUpgradeTabSelected.Raise(Type); }
