/*
 * One cell of a skin grid: it shows a character or glove with its price or requirement, and
 * handles taps to select or buy it. Init hands it the item, and Refresh redraws it from the
 * catalogue, save data and statistics; it also unlocks an item whose requirement is met. Buy ends
 * in Select once the item is owned, and Select raises onItemSelected. Cells listen to that event
 * while enabled and redraw, so the saved choice must be up to date before it is raised. Without an
 * item, Refresh, Select and Buy do nothing.
 */
#include "game/ui/skins/UIInGameItem.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/CurrencyType.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/session/GameManager.h"
#include "game/ui/UISystem.h"
#include "game/ui/skins/SkinIcon.h"

#include <string>

using namespace engine;

namespace
{
const Color kChosenTick{0.0f, 1.0f, 0.0f, 1.0f};
const Color kOtherTick{0.5f, 0.5f, 0.5f, 1.0f};

void Show(const Ref<GameObject>& go, bool shown)
{
    if (go)
    {
        go->SetActive(shown);
    }
}

/// The statistic a requirement counts, or null for a gem price.
const char* ProgressStat(InGameItem::CostType type)
{
    switch (type)
    {
    case InGameItem::CostType::Words: return GameStatistics::WORDS_COLLECTED;
    case InGameItem::CostType::Score: return GameStatistics::HIGHSCORE;
    case InGameItem::CostType::Level: return GameStatistics::PLAYER_LEVEL;
    case InGameItem::CostType::Gems: break;
    }
    return nullptr;
}

// A missing manager or statistic counts as 0, so the bar stays empty and nothing is unlocked.
int32_t StatValue(const char* statID)
{
    if (!GameStatistics::isCreated())
    {
        return 0;
    }
    std::shared_ptr<GameStat> stat = GameStatistics::Instance()->GetGameStat(statID);
    return stat ? stat->Count() : 0;
}
} // namespace

void UIInGameItem::Init(std::shared_ptr<const InGameItem> newItem)
{
    item = std::move(newItem);
    if (NameText)
    {
        NameText->text = item ? item->_ID : std::string();
    }
    // The item must be set before this point, as Refresh and the two calls after it all read it.
    Refresh();
    CheckForNewItem();
    SetSpecialAttr();
    if (ItemImage && item)
    {
        SkinIcon::Show(*ItemImage, item->_ID);
    }
}

bool UIInGameItem::IsUnlocked() const { return item && CharacterDataManager::Instance()->IsItemUnlocked(item->_ID); }

void UIInGameItem::Refresh()
{
    if (!item)
    {
        return;
    }
    if (item->_ItemType == InGameItem::ItemType::Character)
    {
        const bool chosen = GameDataManager::Instance()->GetCurrentSelectedCharacter() == item->_ID;
        if (UnlockedTickMark)
        {
            UnlockedTickMark->color = chosen ? kChosenTick : kOtherTick;
        }
        if (Selector)
        {
            Selector->SetEnabled(chosen);
        }
    }
    const std::string price = std::to_string(item->_Cost);
    switch (item->_CostType)
    {
    case InGameItem::CostType::Gems:
        // Each branch hides only the group this item does not use, which a pooled cell may still
        // show from its last item. The group in use is shown or hidden further down, once
        // ownership is known.
        Show(WordsCostObj, false);
        if (GemsCostText)
        {
            GemsCostText->text = price;
        }
        break;
    case InGameItem::CostType::Words:
    case InGameItem::CostType::Score:
    case InGameItem::CostType::Level:
        Show(GemsCostObj, false);
        if (WordsCostText)
        {
            // A cost of 50 reads "Collect 50 Words", "Score 50" or "Level 50".
            WordsCostText->text = item->_CostType == InGameItem::CostType::Words   ? "Collect " + price + " Words"
                                  : item->_CostType == InGameItem::CostType::Score ? "Score " + price
                                                                                   : "Level " + price;
        }
        break;
    }
    if (const char* stat = ProgressStat(item->_CostType))
    {
        // Progress as a share of the requirement: 20 of 50 gives 0.4, and 60 of 50 gives 1.2,
        // which also counts as met. A cost of 0 gives 0 instead of a division by zero, so such an
        // item is not unlocked here.
        const float fill =
            item->_Cost > 0 ? static_cast<float>(StatValue(stat)) / static_cast<float>(item->_Cost) : 0.0f;
        if (WordCostFiller)
        {
            WordCostFiller->SetFillAmount(fill);
        }
        if (fill >= 1.0f)
        {
            // Drawing the cell is what grants the unlock. It has to come before IsUnlocked is
            // asked below, so that the cell shows the item as owned in the same pass.
            CharacterDataManager::Instance()->SetItemUnlocked(item->_ID);
        }
    }
    const Ref<GameObject>& priceGroup = item->_CostType == InGameItem::CostType::Gems ? GemsCostObj : WordsCostObj;
    const bool unlocked = IsUnlocked();
    Show(priceGroup, !unlocked);
    Show(UnlockedObj, unlocked);
}

void UIInGameItem::CheckForNewItem()
{
    // With no item the badge is hidden, so this may also be called on an empty cell.
    Show(NewItemIndicator, item && GameDataManager::Instance()->GetGameItemStatus(item->_ID) == NewItemStatus::New);
}

void UIInGameItem::SetSpecialAttr()
{
    if (!item)
    {
        return;
    }
    // Only a first answer: a bonus type without an icon hides the group again in the default case,
    // even when its percentage is not 0.
    Show(SpecialAttrObj, item->_SpecialAttrPercVal != 0);
    const char* icon = nullptr;
    const char* drawn = nullptr;
    switch (item->_SpecialAttrType)
    {
    case UpgradeType::CharactersStart:
        icon = "FistIcon";
        drawn = "PointingHand";
        break;
    case UpgradeType::RocketCapacity:
        icon = "DollarIcon";
        drawn = "Cash";
        break;
    default:
        // No icon and no text of its own for any other bonus: the group would show empty (or the
        // icon and text of the item a pooled cell showed before), so it stays hidden.
        Show(SpecialAttrObj, false);
        if (SpecialAttrIcon)
        {
            SpecialAttrIcon->SetEnabled(false);
        }
        if (SpecialAttrText)
        {
            SpecialAttrText->text.clear();
        }
        return;
    }
    if (SpecialAttrIcon)
    {
        SkinIcon::ShowNamed(*SpecialAttrIcon, icon, drawn);
    }
    if (SpecialAttrText)
    {
        SpecialAttrText->text = "+" + std::to_string(item->_SpecialAttrPercVal) + "%";
    }
}

void UIInGameItem::Select()
{
    if (!item)
    {
        return;
    }
    GameDataManager* data = GameDataManager::Instance();
    if (data->GetGameItemStatus(item->_ID) == NewItemStatus::New)
    {
        // Marked as looked at even when the item is still locked; the CheckForNewItem call at the
        // end then takes the badge away.
        data->SetGameItemStatus(item->_ID, NewItemStatus::Checked);
    }
    // Stays true for a locked item, which tells listeners that it is only being tried on. An owned
    // item clears it, and an owned character is also saved as the choice. That happens before the
    // event because the handlers' Refresh reads the saved choice for the tick mark.
    bool temporary = true;
    if (IsUnlocked())
    {
        if (item->_ItemType == InGameItem::ItemType::Character)
        {
            data->SetCurrentSelectedCharacter(item->_ID);
        }
        temporary = false;
    }
    // The local pointer keeps the item alive for the whole Raise, since listeners receive a
    // reference to it.
    const std::shared_ptr<const InGameItem> shown = item; // a handler may reset this cell
    onItemSelected.Raise(*shown, temporary);
    CheckForNewItem();
    AudioManager::Instance()->PlayAudioClip("UIClick");
}

void UIInGameItem::Buy()
{
    if (!item)
    {
        return;
    }
    if (IsUnlocked())
    {
        Select(); // owned already: nothing to pay for
        return;
    }
    if (item->_ItemType != InGameItem::ItemType::Character || item->_CostType != InGameItem::CostType::Gems)
    {
        // Only gem-priced characters are sold: a glove has no stored unlock (the gems would buy
        // nothing), and a requirement is met by playing, not paid for.
        Log::Warning("Skin grid: '" + item->_ID + "' is not for sale (only gem-priced characters are); no gems taken");
        return;
    }
    GameManager* game = GameManager::Instance();
    // The check comes before any change, so a refused purchase leaves the gems and the unlock as
    // they were.
    if (game->GetGemsBalance() < static_cast<double>(item->_Cost))
    {
        UISystem::Instance()->ShowGenericUINotification("NOT ENOUGH GEMS!", UISystem::NotificationLocation::Top);
        return;
    }
    // The unlock must be stored before Select runs: Select asks IsUnlocked, and would otherwise
    // treat the bought character as a mere try-on and not save it as the choice.
    GameDataManager::Instance()->SetCharacterUnlocked(item->_ID);
    game->ConsumeVirtualCurrency(CurrencyType::Gems, item->_Cost);
    Select();
}

void UIInGameItem::OnEnable()
{
    m_selected = Connection(onItemSelected, [this](const InGameItem& selected, bool temporary)
                            { HandleItemSelected(selected, temporary); });
    // The cell may have missed selections and progress while disabled, so it catches up here; a
    // cell with no item yet returns at once.
    Refresh();
}

void UIInGameItem::OnDisable() { m_selected.Reset(); }

// Lets go of the item when the cell is reset, so a late tap or event finds nothing to select, buy
// or redraw.
void UIInGameItem::ResetToDefaults() { item = nullptr; }

void UIInGameItem::HandleItemSelected(const InGameItem& selected, bool)
{
    // Refresh has to come first: it sets Selector from the saved choice, and the lines below then
    // move it to the item just tapped. For a locked character the two differ: the tapped cell gets
    // Selector while the green tick stays with the saved choice.
    Refresh();
    if (Selector && item)
    {
        Selector->SetEnabled(item->_ID == selected._ID);
    }
}
