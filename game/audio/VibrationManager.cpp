/*
 * Turns game moments into device feedback. The handlers pick a strength and end in HapticVibrate
 * or Vibrate, and both read m_CanVibrate at the moment of the call, so a change in the settings
 * applies from the next event on. Init has to run first for the stored preference and the event
 * connections to take effect.
 */
#include "game/audio/VibrationManager.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/haptics/Haptics.h"
#include "game/framework/InitProtocol.h"

using namespace engine;

void VibrationManager::Init(std::function<void()> callBack)
{
    // The stored value is inverted: 0 or a missing entry allows vibration, anything else forbids
    // it.
    m_CanVibrate = PlayerPrefs::GetInt("NoVibrateToggle", 0) == 0;
    // Calling an empty std::function would throw, hence the test.
    if (followMoments())
    {
        m_moments = followMoments()(*this);
    }
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void VibrationManager::HapticVibrate(HapticTypes _VibrationType, bool forceAndroid)
{
    (void)forceAndroid;
    // The answer is kept for good: if no service exists at the first request, patterns stay off
    // afterwards.
    if (!m_HapticsInit)
    {
        m_HapticSupported = Haptics::Exists() && Haptics::Current().IsSupported();
        m_HapticsInit = true;
    }
    if (m_CanVibrate && m_HapticSupported && Haptics::Exists())
    {
        Haptics::Current().Play(_VibrationType);
    }
}

void VibrationManager::Vibrate()
{
    if (m_CanVibrate && Haptics::Exists())
    {
        Haptics::Current().Vibrate();
    }
}

void VibrationManager::PlayerController_onLaunched(float force, float min, float max)
{
    (void)min;
    // The share of the maximum decides: 10 of 20 gives 0.5, a medium impact.
    const float r = force / max;
    if (r < 0.3f)
    {
        HapticVibrate(HapticTypes::LightImpact, false);
    }
    else if (r < 0.7f)
    {
        HapticVibrate(HapticTypes::MediumImpact, false);
    }
    else
    {
        HapticVibrate(HapticTypes::HeavyImpact, false);
    }
}

void VibrationManager::PlayerController_onLand(float airtime)
{
    if (airtime < 1.25f)
    {
        HapticVibrate(HapticTypes::MediumImpact, false);
    }
    else if (airtime < 2.0f)
    {
        HapticVibrate(HapticTypes::HeavyImpact, false);
    }
    else
    {
        Vibrate();
    }
}

void VibrationManager::UISettingsMenu_EventOnVibrationChange(bool canVibrate) { m_CanVibrate = canVibrate; }

void VibrationManager::GameManager_onGameStart() { HapticVibrate(HapticTypes::MediumImpact, false); }

void VibrationManager::IncrementalManager_onUpgradeType(UpgradeType upgradeType)
{
    (void)upgradeType;
    HapticVibrate(HapticTypes::MediumImpact, false);
}
