// The manager of tactile feedback: short haptic patterns by kind through the haptics service and,
// for the biggest moments, the device's plain vibration; both silent while the player has
// switched vibration off. It follows the settings switch, game start and upgrades bought, through
// connections the runtime makes for it (those events belong to the libraries above this one); it
// never decides what the device can feel (engine::Haptics answers that, asked once).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/RunStatic.h"
#include "engine/haptics/HapticTypes.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/framework/UpgradeType.h"

#include <functional>
#include <vector>

/// The haptics service's kinds of pattern, as the game names them.
using HapticTypes = engine::HapticTypes;

class VibrationManager : public QAV_Singleton<VibrationManager>, public IInitCallBack
{
public:
    /// The player allows vibration ("NoVibrateToggle" at start-up, then the settings switch).
    bool m_CanVibrate = true;
    /// The haptics service reports that the device supports haptics.
    bool m_HapticSupported = false;
    /// Support has been asked for (once, on the first haptic request).
    bool m_HapticsInit = false;

    /// Reads "NoVibrateToggle", follows the settings switch, game start and upgrades (through
    /// followMoments), then calls back (if given) and unregisters from the splash screen.
    void Init(std::function<void()> callBack) override;

    /// Connects a manager to the moments it follows (the settings switch, game start, upgrades
    /// bought): filled for each run by the runtime, which knows those events; Init calls it. Left
    /// empty, the manager follows nothing.
    using MomentConnector = std::function<std::vector<engine::Connection>(VibrationManager&)>;
    static MomentConnector& followMoments() { return *s_followMoments; }

    /// Plays one haptic of `_VibrationType` if allowed and supported; `forceAndroid` has no effect.
    void HapticVibrate(HapticTypes _VibrationType, bool forceAndroid = false);
    /// The device's plain vibration, if allowed.
    void Vibrate();

    /// Launch handler: light, medium or heavy impact by force / max (below 0.3, below 0.7, above).
    void PlayerController_onLaunched(float force, float min, float max);
    /// Landing handler: medium impact below 1.25 s of air time, heavy below 2 s, else the vibration.
    void PlayerController_onLand(float airtime);

    /// Settings handler: whether vibration is now allowed.
    void UISettingsMenu_EventOnVibrationChange(bool canVibrate);
    /// Game-start handler: a medium impact.
    void GameManager_onGameStart();
    /// Upgrade handler: a medium impact, whatever the upgrade.
    void IncrementalManager_onUpgradeType(UpgradeType upgradeType);

private:
    std::vector<engine::Connection> m_moments;
    static inline engine::RunStatic<MomentConnector> s_followMoments;
};
