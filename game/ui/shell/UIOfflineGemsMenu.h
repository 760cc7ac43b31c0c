// The offline-earnings screen ("UI_OfflineGemsMenu"): the gems earned per hour while away (the game
// manager's rate), with a pulse of the rate and its indicator each time it is shown or upgraded.
// No flow of the game opens it (the debug menu can); it changes no state.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

namespace engine::ui
{
class CanvasGroup;
class Text;
} // namespace engine::ui

class UIOfflineGemsMenu : public engine::Component, public IInitialize, public IResetToDefaults
{
public:
    /// Seconds before the pulse, and of each half of it.
    static constexpr float kPulseDelaySeconds = 0.5f;
    static constexpr float kPulseHalfSeconds = 0.5f;

    engine::Ref<engine::ui::Text> CurrentGemsPerHourText;
    engine::Ref<engine::ui::Text> UpgradeCurrentGPH;
    engine::Ref<engine::ui::Text> UpgradeNextGPH;
    engine::Ref<engine::ui::Text> UpgradeCostText;
    /// Flashes in and out with the pulse.
    engine::Ref<engine::ui::CanvasGroup> CurrentIndicator;
    engine::Ref<engine::GameObject> UpgradeObj;
    engine::Ref<engine::GameObject> MaxObj;
    engine::Ref<engine::GameObject> CostObj;

    /// The indicator hidden, then ProcessUIStuff.
    void Initialize() override;
    /// Stops the pulse and puts the scales and alpha back.
    void ResetToDefaults() override;
    /// Shows the rate and starts the pulse (after 0.5 s: up to 1.2 and back, the indicator in and out).
    void ProcessUIStuff();
    /// The upgrade button: shows the rate again.
    void Upgrade();
    /// Returns the menu to the pool and then opens the main menu (once per opening).
    void CloseMenu();

    void OnDisable() override;

private:
    bool m_closing = false;
};
