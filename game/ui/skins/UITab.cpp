/*
 * Links the tabs to one another and to the cells through two static events. Select() only raises
 * onTabSelected; each enabled tab, the sender included, then compares the type with its own and
 * updates its look. A cell selection makes the tabs check again for waiting items.
 */
#include "game/ui/skins/UITab.h"

#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/progress/CharacterDataManager.h"
#include "game/ui/skins/UIInGameItem.h"

using namespace engine;

void UITab::Select() { onTabSelected.Raise(tabType); }

void UITab::CheckForNewItems()
{
    if (!NewIndicator)
    {
        return;
    }
    const CharacterDataManager* catalogue = CharacterDataManager::Instance();
    const std::string waiting = tabType == InGameItem::ItemType::Character ? catalogue->isNewCharacterAvailableToCheck()
                                                                           : catalogue->isNewGloveAvailableToCheck();
    NewIndicator->SetActive(!waiting.empty());
}

void UITab::OnEnable()
{
    m_tab = Connection(onTabSelected, [this](InGameItem::ItemType type) { SetLook(type == tabType); });
    m_item = Connection(UIInGameItem::onItemSelected, [this](const InGameItem&, bool) { CheckForNewItems(); });
    CheckForNewItems();
    // Set directly, without raising onTabSelected, so the grid is not refilled by it; a Character
    // tab plays the click sound here too.
    SetLook(tabType == InGameItem::ItemType::Character);
}

void UITab::OnDisable()
{
    m_tab.Reset();
    m_item.Reset();
}

void UITab::SetLook(bool enabled)
{
    m_enabled = enabled;
    if (baseImage)
    {
        baseImage->color = enabled ? enabledColor : disabledColor;
    }
    if (enabled)
    {
        AudioManager::Instance()->PlayAudioClip("UIClick");
    }
}
