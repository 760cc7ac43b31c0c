/*
 * Shows the level number and leaves the screen by one of two routes: a plain return to the pool,
 * or a return whose callback opens the settings menu. Play, a level start and a close request all
 * end in CloseMenu. Both routes share m_closing, which lets only the first of them act until
 * Initialize or ResetToDefaults clears it.
 */
#include "game/ui/play/UIMainMenu.h"

#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/ui/play/UIUpgradeButton.h"

using namespace engine;

void UIMainMenu::OnEnable()
{
    Ref<UIMainMenu> self(this);
    m_gameStart = Connection(GameManager::onGameStart,
                             [self]
                             {
                                 if (self)
                                 {
                                     self->GameManager_onGameStart();
                                 }
                             });
    m_closeMenu = Connection(GameManager::onCloseUIMenu,
                             [self](std::string name)
                             {
                                 if (self)
                                 {
                                     self->GameManager_onCloseUIMenu(name);
                                 }
                             });
}

void UIMainMenu::OnDisable()
{
    m_gameStart.Reset();
    m_closeMenu.Reset();
}

void UIMainMenu::Initialize()
{
    m_closing = false;
    if (LevelText)
    {
        LevelText->text = "LEVEL " + std::to_string(CurrentGame::level);
    }
}

void UIMainMenu::ResetToDefaults() { m_closing = false; }

void UIMainMenu::PlayGame()
{
    // The flag is tested but not set here, because CloseMenu would then return early and leave the
    // menu open.
    if (m_closing)
    {
        return; // a second tap while closing starts nothing
    }
    GameManager::Instance()->StartGame(); // raises onGameStart, which closes the menu
    // Does nothing if the start event has already closed the menu, and closes it otherwise.
    CloseMenu();
}

void UIMainMenu::OpenSettingsMenu()
{
    if (m_closing)
    {
        return;
    }
    // Set before the return to the pool, so that a close request arriving meanwhile cannot return
    // the menu a second time.
    m_closing = true;
    // CloseMenu passes no callback, so the return is made here. The callback captures nothing and
    // therefore does not depend on this menu.
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject(),
                                             []
                                             {
                                                 ObjectPool* pool = ObjectPool::Instance();
                                                 GameObject* next =
                                                     pool->GetItemFromPool(GameTags::UI, "UI_SettingsMenu");
                                                 if (next == nullptr)
                                                 {
                                                     next = pool->GetItemFromPool(GameTags::UI, "UI_MainMenu");
                                                 }
                                                 // Asking for the interface lets the same lines
                                                 // prepare whichever menu was obtained.
                                                 if (auto* init = next ? next->GetComponent<IInitialize>() : nullptr)
                                                 {
                                                     init->Initialize();
                                                 }
                                             });
}

void UIMainMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

void UIMainMenu::GameManager_onGameStart() { CloseMenu(); }

void UIMainMenu::GameManager_onCloseUIMenu(const std::string& menuName)
{
    // The request is sent to all listeners by name, so other menus' names are ignored.
    if (menuName == GetGameObject().GetName())
    {
        CloseMenu();
    }
}
