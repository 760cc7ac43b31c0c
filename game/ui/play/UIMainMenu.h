// The main menu between levels ("UI_MainMenu"): the level about to be played, the cash balance,
// the three upgrade buttons, the settings button and the play button. Play starts the level;
// settings replace it; the menu closes (returns itself to the pool) when a level starts or a close
// request names it.
// It changes no game state of its own.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <string>
#include <vector>

namespace engine::ui
{
class Text;
}

class UIUpgradeButton;

class UIMainMenu : public engine::Component, public IInitialize, public IResetToDefaults
{
public:
    /// Shows the level number ("LEVEL 3") (may be absent).
    engine::Ref<engine::ui::Text> LevelText;
    /// The upgrade buttons of the menu.
    std::vector<engine::Ref<UIUpgradeButton>> upgradeButtons;

    /// Called by whoever takes the menu from the pool: shows the level about to be played.
    void Initialize() override;
    /// Clears the closing flag for the next time the menu opens.
    void ResetToDefaults() override;
    /// The play button: the game manager starts the level; the menu closes.
    void PlayGame();
    /// The settings button: the menu closes, then the settings menu opens (the menu comes back
    /// when there is no settings menu to open).
    void OpenSettingsMenu();
    /// Returns the menu to the pool (once, however many reasons to close arrive).
    void CloseMenu();

    void OnEnable() override;
    void OnDisable() override;

private:
    void GameManager_onGameStart();
    void GameManager_onCloseUIMenu(const std::string& menuName);

    engine::Connection m_gameStart;
    engine::Connection m_closeMenu;
    bool m_closing = false;
};
