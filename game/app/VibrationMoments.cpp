/*
 * Installs a hook that, given a manager, subscribes it to three game events and hands the
 * resulting connections back in a vector.
 */
#include "game/app/VibrationMoments.h"

#include "game/audio/VibrationManager.h"
#include "game/crowd/IncrementalManager.h"
#include "game/session/GameManager.h"
#include "game/ui/shell/UISettingsMenu.h"

void FollowVibrationMoments()
{
    VibrationManager::followMoments() = [](VibrationManager& manager)
    {
        std::vector<engine::Connection> moments;
        // The handlers hold the manager by reference, so it must outlive every connection that can
        // still call it.
        moments.emplace_back(UISettingsMenu::EventOnVibrationChange, [&manager](bool canVibrate)
                             { manager.UISettingsMenu_EventOnVibrationChange(canVibrate); });
        moments.emplace_back(GameManager::onGameStart, [&manager] { manager.GameManager_onGameStart(); });
        moments.emplace_back(IncrementalManager::onUpgradeType, [&manager](UpgradeType upgradeType)
                             { manager.IncrementalManager_onUpgradeType(upgradeType); });
        return moments;
    };
}
