/*
 * Keeps the shop's card list in step with the character catalogue by borrowing pooled cards. Each
 * fill first hands back the cards held, then takes, places and initialises one per character and
 * records it in selectors, the list the next reset works from.
 */
#include "game/ui/UIBallSelectMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"

using namespace engine;

void UIBallSelectMenu::FillBalls()
{
    // Without this, enabling the menu a second time would add a second set of cards to the first.
    ResetToDefaults();
    if (!BallsTransform)
    {
        Log::Warning("UIBallSelectMenu: no BallsTransform to fill");
        return;
    }
    const std::string selected = GameDataManager::Instance()->GetCurrentSelectedCharacter();
    for (const CharacterDataManager::ItemRef& item : CharacterDataManager::Instance()->GetAllCharactersData())
    {
        GameObject* card = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_BallSelector");
        UIBallSelector* selector = card ? card->GetComponent<UIBallSelector>() : nullptr;
        // One missing card ends the whole fill; those already recorded stay shown and are returned
        // by the next reset.
        if (!selector)
        {
            Log::Warning("UIBallSelectMenu: the pool has no \"UI_BallSelector\" card");
            return;
        }
        Transform& t = card->GetTransform();
        t.SetParent(BallsTransform.Get(), false);
        t.SetLocalScale({1, 1, 1});
        t.SetLocalRotation(Quaternion(1, 0, 0, 0));
        selector->Init(*item, item->_ID == selected);
        selectors.emplace_back(selector);
    }
}

void UIBallSelectMenu::ResetToDefaults()
{
    std::vector<Ref<UIBallSelector>> held;
    // The list is emptied before any card goes back, so code that runs during a return sees no
    // cards held and cannot return one twice.
    held.swap(selectors);
    for (const Ref<UIBallSelector>& s : held)
    {
        if (s)
        {
            ObjectPool::Instance()->ReturnItemToPool(&s->GetGameObject());
        }
    }
}
