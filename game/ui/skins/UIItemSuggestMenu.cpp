/*
 * Runs an announcement made of borrowed pool icons. Init() takes the icons, hands each a callback
 * that ends in CloseMenu(), and starts the scroll. CloseMenu() returns the menu to the pool, and
 * ResetToDefaults() gives the icons back, so that the next Init(), which only appends, starts with
 * an empty iconsList. ShowMeClick() goes another way: it changes the scene and opens the grid from
 * the load callback.
 */
#include "game/ui/skins/UIItemSuggestMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/framework/GameLevels.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/skins/UISuggestedItem.h"

using namespace engine;

void UIItemSuggestMenu::Init(const std::vector<std::shared_ptr<const InGameItem>>& items)
{
    m_closing = false;
    if (headerText)
    {
        // The number is that of the items passed in, so it stays the same when the loop below
        // stops early for want of an icon.
        headerText->text = "Unlocked! (" + std::to_string(items.size()) + ")";
    }
    // The icon callbacks hold this reference rather than a bare this, and test it before closing a
    // menu that may be gone.
    Ref<UIItemSuggestMenu> self(this);
    for (const std::shared_ptr<const InGameItem>& item : items)
    {
        GameObject* go = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_SuggestedItem");
        UISuggestedItem* icon = go ? go->GetComponent<UISuggestedItem>() : nullptr;
        if (!icon)
        {
            Log::Warning("Unlock announcement: the pool has no \"UI_SuggestedItem\" icon");
            break;
        }
        if (content)
        {
            go->GetTransform().SetParent(content.Get(), false);
        }
        go->GetTransform().SetLocalScale({1, 1, 1});
        icon->Init(item,
                   [self]
                   {
                       if (self)
                       {
                           self->CloseMenu();
                       }
                   });
        iconsList.emplace_back(icon);
    }
    if (scroller)
    {
        Ref<ui::ScrollRect> view = scroller;
        scroller->SetHorizontalNormalizedPosition(1.0f);
        Tweens::Value(1.0f, 0.0f, kScrollSeconds,
                      [view](float v)
                      {
                          if (view)
                          {
                              view->SetHorizontalNormalizedPosition(v);
                          }
                      })
            .SetEase(Ease::Linear)
            .SetTarget(&GetGameObject());
    }
}

void UIItemSuggestMenu::ShowMeClick()
{
    // The callback captures nothing, so it does not need this menu to outlive the scene change.
    LevelLoader::Instance()->LoadLevel(GameLevels::SkinSelector, true,
                                       []
                                       {
                                           GameObject* grid = ObjectPool::Instance()->GetItemFromPool(
                                               GameTags::UI, "UI_CharacterSelector");
                                           if (auto* init = grid ? grid->GetComponent<IInitialize>() : nullptr)
                                           {
                                               init->Initialize();
                                           }
                                       });
}

void UIItemSuggestMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    // Set before the pool is called, so a second close while the icons are going back is ignored.
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

void UIItemSuggestMenu::ResetToDefaults()
{
    std::vector<Ref<UISuggestedItem>> held;
    held.swap(iconsList);
    ObjectPool* pool = ObjectPool::Instance();
    for (const Ref<UISuggestedItem>& icon : held)
    {
        // An icon already in the free set is skipped, so it is not returned twice.
        if (icon && !pool->IsInFreeSet(&icon->GetGameObject()))
        {
            pool->ReturnItemToPool(&icon->GetGameObject());
        }
    }
    m_closing = false;
}
