/*
 * Walks a list of character ids and applies each step at once to the player's figure, the buttons
 * and the details. Initialize must run first, as it fills the list and the shown id that the other
 * methods work from. The shown id and the saved choice are separate: they differ while a locked
 * character is on view, and ProcessDetails or UnlockCharacter brings them together again.
 * CloseMenu goes back to the saved choice, so a character that was only looked at does not stay on
 * the player.
 */
#include "game/ui/skins/UICharacterSelector.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/CurrencyType.h"
#include "game/progress/GameDataManager.h"
#include "game/session/GameManager.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/UISystem.h"
#include "game/ui/skins/SkinIcon.h"

#include <algorithm>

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

void UICharacterSelector::Initialize()
{
    // The browser is a pool item and may be opened again after a close; a flag left set would make
    // CloseMenu do nothing.
    m_closing = false;
    charactersList = CharacterDataManager::Instance()->GetAllCharacterIDS();
    currCharacter = GameDataManager::Instance()->GetCurrentSelectedCharacter();
    ProcessNextPrevButtons();
    ProcessDetails();
}

void UICharacterSelector::LoadNextCharacter() { Step(+1); }

void UICharacterSelector::LoadPrevCharacter() { Step(-1); }

void UICharacterSelector::Step(int delta)
{
    // The position is looked up from the id at each step, not stored. An id that is not in the
    // list ends the step here with nothing changed.
    const auto at = std::find(charactersList.begin(), charactersList.end(), currCharacter);
    if (at == charactersList.end())
    {
        return;
    }
    // Signed on purpose: a step back from position 0 gives −1, which the range check catches,
    // where an unsigned index would wrap to a huge value.
    const long index = (at - charactersList.begin()) + delta;
    if (index < 0 || index >= static_cast<long>(charactersList.size()))
    {
        return; // at either end nothing happens
    }
    currCharacter = charactersList[static_cast<size_t>(index)];
    // The player wears the character even while it is locked; only the saved choice waits for the
    // unlock.
    GameManager::Instance()->ChangePlayerCharacter(currCharacter);
    ProcessNextPrevButtons();
    ProcessDetails();
}

void UICharacterSelector::ProcessNextPrevButtons()
{
    // front() and back() below are undefined on an empty vector, so this case has to leave first.
    if (charactersList.empty())
    {
        Show(UIPrevButton, false);
        Show(UINextButton, false);
        return;
    }
    const bool first = currCharacter == charactersList.front();
    const bool last = !first && currCharacter == charactersList.back();
    Show(UIPrevButton, !first);
    Show(UINextButton, !last);
}

void UICharacterSelector::ProcessDetails()
{
    const CharacterDataManager::ItemRef item = CharacterDataManager::Instance()->GetCharacterData(currCharacter);
    if (PreviewImage)
    {
        // Switched on again here as well as off, because the picture may have been hidden by an
        // earlier call that found no item.
        PreviewImage->GetGameObject().SetActive(item != nullptr);
    }
    if (NameText)
    {
        NameText->text = item ? item->_ID : std::string();
    }
    if (!item)
    {
        Show(CostObj, false); // no character: no details
        return;
    }
    if (PreviewImage)
    {
        SkinIcon::Show(*PreviewImage, item->_ID);
    }
    if (CharacterDataManager::Instance()->IsCharacterUnlocked(currCharacter))
    {
        Show(CostObj, false);
        // Showing an owned character saves it as the choice, so merely stepping past one with the
        // buttons changes the selection.
        GameDataManager::Instance()->SetCurrentSelectedCharacter(currCharacter);
        return;
    }
    if (CostText)
    {
        CostText->text = std::to_string(item->_Cost);
    }
    Show(CostObj, true);
}

void UICharacterSelector::UnlockCharacter()
{
    const CharacterDataManager::ItemRef item = CharacterDataManager::Instance()->GetCharacterData(currCharacter);
    if (!item || CharacterDataManager::Instance()->IsCharacterUnlocked(currCharacter))
    {
        return; // nothing shown, or owned already: nothing to pay for
    }
    GameManager* game = GameManager::Instance();
    // A balance equal to the price is enough: 100 gems buy an item that costs 100.
    if (game->GetGemsBalance() < static_cast<double>(item->_Cost))
    {
        UISystem::Instance()->ShowGenericUINotification("NOT ENOUGH GEMS!", UISystem::NotificationLocation::Top);
        return;
    }
    game->ConsumeVirtualCurrency(CurrencyType::Gems, item->_Cost);
    GameDataManager* data = GameDataManager::Instance();
    data->SetCharacterUnlocked(currCharacter);
    data->SetCurrentSelectedCharacter(currCharacter);
    // ProcessDetails is not run again after a purchase, so the choice is saved and the price
    // hidden by hand here.
    Show(CostObj, false);
}

void UICharacterSelector::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    // Set before the browser goes back to the pool, so a second press during the return cannot
    // hand it back twice or open two menus.
    m_closing = true;
    GameManager::Instance()->ChangePlayerCharacter(GameDataManager::Instance()->GetCurrentSelectedCharacter());
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject(),
                                             []
                                             {
                                                 // The callback captures nothing of the browser, so
                                                 // it does not depend on the browser's state once the
                                                 // pool has it back.
                                                 if (GameObject* menu = UIScreenOpener::Open("UI_MainMenu"))
                                                 {
                                                     if (auto* init = menu->GetComponent<IInitialize>())
                                                     {
                                                         init->Initialize();
                                                     }
                                                 }
                                             });
}

void UICharacterSelector::ResetToDefaults() { m_closing = false; }
