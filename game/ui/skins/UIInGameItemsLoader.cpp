/*
 * Keeps a scrolling grid of pooled cells in step with the chosen tab. Opening the screen and a tab
 * event both run Reset() and then LoadItems(), in that order, because LoadItems() only appends to
 * itemsList. The cells are borrowed from the pool until the next Reset(). Tab events arrive
 * through m_tab, which is connected in OnEnable() and dropped in OnDisable().
 */
#include "game/ui/skins/UIInGameItemsLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "game/framework/GameLevels.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/skins/UIInGameItem.h"
#include "game/ui/skins/UITab.h"

using namespace engine;

// The integer division drops the column: index 7 of 10 gives 1 - 2 / 4 = 0.5. The added 1 keeps
// the divisor above zero for fewer than three items, so an empty list gives 1, the top.
float UIInGameItemsLoader::ScrollPositionFor(int index, int total)
{
    // Rows above the chosen one over the rows there are, plus one (integer rows, real ratio).
    return 1.0f - static_cast<float>(index / kColumns) / static_cast<float>(total / kColumns + 1);
}

void UIInGameItemsLoader::Initialize()
{
    m_closing = false;
    Reset();
    LoadItems();
}

void UIInGameItemsLoader::OnTabSelected(InGameItem::ItemType type)
{
    itemsType = type;
    Reset();
    LoadItems();
}

void UIInGameItemsLoader::Reset()
{
    if (scroller)
    {
        scroller->SetVerticalNormalizedPosition(1.0f);
    }
    std::vector<Ref<UIInGameItem>> held;
    // Emptying the member first means itemsList holds no cell that is already on its way back to
    // the pool.
    held.swap(itemsList);
    ObjectPool* pool = ObjectPool::Instance();
    for (const Ref<UIInGameItem>& cell : held)
    {
        // A cell the pool took back already (a scene load) may be someone else's by now.
        if (cell && !pool->IsInFreeSet(&cell->GetGameObject()) &&
            cell->GetGameObject().GetTransform().GetParent() == ContentParent.Get())
        {
            pool->ReturnItemToPool(&cell->GetGameObject());
        }
    }
}

void UIInGameItemsLoader::LoadItems()
{
    CharacterDataManager::ItemList items;
    int index = 0;
    if (itemsType == InGameItem::ItemType::Character)
    {
        const CharacterDataManager* catalogue = CharacterDataManager::Instance();
        items = catalogue->GetAllCharactersData();
        index = catalogue->GetIndexForCharacter(GameDataManager::Instance()->GetCurrentSelectedCharacter());
    }
    if (!ContentParent)
    {
        Log::Warning("Skin grid: no ContentParent to fill");
        return;
    }
    for (const CharacterDataManager::ItemRef& item : items)
    {
        GameObject* go = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_InGameItem");
        UIInGameItem* cell = go ? go->GetComponent<UIInGameItem>() : nullptr;
        if (!cell)
        {
            Log::Warning("Skin grid: the pool has no \"UI_InGameItem\" cell");
            // The cells made so far stay, and the scroll below still counts the full list.
            break;
        }
        Transform& t = go->GetTransform();
        t.SetParent(ContentParent.Get(), false);
        t.SetLocalScale({1, 1, 1});
        t.SetLocalRotation(Quaternion(1, 0, 0, 0));
        Vector3 p = t.GetLocalPosition();
        t.SetLocalPosition({p.x, p.y, 0.0f});
        cell->Init(item);
        itemsList.emplace_back(cell);
    }
    if (scroller)
    {
        scroller->SetVerticalNormalizedPosition(ScrollPositionFor(index, static_cast<int>(items.size())));
    }
}

void UIInGameItemsLoader::CloseMenu()
{
    if (m_closing)
    {
        return; // a second tap while the main scene loads does nothing
    }
    m_closing = true;
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
}

void UIInGameItemsLoader::OnEnable()
{
    m_closing = false;
    // UITab::OnEnable() lights the Character tab without raising an event, so the list has to
    // start on the same type by itself.
    itemsType = InGameItem::ItemType::Character;
    m_tab = Connection(UITab::onTabSelected, [this](InGameItem::ItemType type) { OnTabSelected(type); });
}

void UIInGameItemsLoader::OnDisable() { m_tab.Reset(); }
