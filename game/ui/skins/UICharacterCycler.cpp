/*
 * Shows one character at a time, kept as a catalogue position and an id, with an unlock count and
 * a badge beside it. Refresh takes the pair from the save data and CycleThrough works out a new
 * one; both end in UpdateUI, which only reads it. While the widget is enabled, the catalogue's
 * item-checked event also runs Refresh, which puts the icon back on the chosen character.
 */
#include "game/ui/skins/UICharacterCycler.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/skins/SkinIcon.h"

using namespace engine;

void UICharacterCycler::Refresh()
{
    currId = GameDataManager::Instance()->GetCurrentSelectedCharacter();
    currIndex = CharacterDataManager::Instance()->GetIndexForCharacter(currId);
    UpdateUI();
}

void UICharacterCycler::UpdateUI()
{
    const CharacterDataManager* catalogue = CharacterDataManager::Instance();
    if (UnlockCounter)
    {
        UnlockCounter->text = std::to_string(catalogue->GetUnlockedCharactersCount()) + "/" +
                              std::to_string(catalogue->GetTotalCharactersCount());
    }
    if (CurrSelectedIcon)
    {
        CurrSelectedIcon->GetGameObject().SetActive(!currId.empty()); // no character: no picture
        if (!currId.empty())
        {
            SkinIcon::Show(*CurrSelectedIcon, currId);
        }
    }
    if (NewItemIndicator)
    {
        NewItemIndicator->SetActive(!catalogue->isNewCharacterAvailableToCheck().empty());
    }
}

void UICharacterCycler::CycleThrough()
{
    const CharacterDataManager* catalogue = CharacterDataManager::Instance();
    const std::string waiting = catalogue->isNewCharacterAvailableToCheck();
    if (!waiting.empty())
    {
        currIndex = catalogue->GetIndexForCharacter(waiting);
    }
    else if (catalogue->IsCharacterUnlocked(currIndex + 1))
    {
        // The step looks one position ahead only: from 2 it moves to 3 if that is unlocked, and
        // otherwise the round starts again at 0. From −1 (absent) it tries 0.
        ++currIndex;
    }
    else
    {
        currIndex = 0;
    }
    currId = catalogue->GetCharacterIdForIndex(currIndex);
    UpdateUI();
}

void UICharacterCycler::OnEnable()
{
    m_checked = Connection(CharacterDataManager::onItemStatusChecked,
                           [this](const CharacterDataManager::ItemList&) { Refresh(); });
    Refresh();
}

// The handler captures this, so the connection must not outlive the enabled state.
void UICharacterCycler::OnDisable() { m_checked.Reset(); }
