// The settings screen ("UI_SettingsMenu"): sound on or off and vibration on or off, kept in the
// preference store ("MuteToggle", "NoVibrateToggle") so they hold across restarts; the sound
// switch sets the master volume at once, the vibration switch tells the vibration manager through
// EventOnVibrationChange. It also opens the debug menu and goes back to the main menu.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <cstdint>
#include <memory>

namespace engine
{
class AudioMixer;
namespace ui
{
class Image;
}
} // namespace engine

class UISettingsMenu : public engine::Component, public IInitialize, public IResetToDefaults
{
public:
    /// Raised when the player switches vibration; argument: whether vibration is now allowed.
    static inline engine::Event<bool> EventOnVibrationChange;

    /// The mixer whose "masterVol" the sound switch sets (the audio manager's when left empty).
    std::shared_ptr<engine::AudioMixer> masterMixer;
    /// Shown while sound is on / muted.
    engine::Ref<engine::ui::Image> VolumeOn;
    engine::Ref<engine::ui::Image> VolumeOff;
    /// Shown while vibration is allowed / switched off.
    engine::Ref<engine::GameObject> VibrateOn;
    engine::Ref<engine::GameObject> VibrateOff;
    /// The privacy-settings button: hidden, it does nothing on this platform.
    engine::Ref<engine::GameObject> GPDRButtonObj;
    /// Debug entries (the debug menu's button), shown to players.
    engine::Ref<engine::GameObject> DebugCohortsObj;
    engine::Ref<engine::GameObject> CheatMenuObj;

    /// Called by whoever opens the menu: hides the privacy button, shows both switches as stored.
    void Initialize() override;
    /// Ready for the next opening.
    void ResetToDefaults() override;
    /// Shows the sound switch as "MuteToggle" says.
    void RefreshVolumeUI();
    /// Shows the vibration switch as "NoVibrateToggle" says.
    void RefreshVibrateUI();
    /// The sound button: mutes (−80 dB, "MuteToggle" 1) or unmutes (0 dB, 0); once per frame.
    void SetSoundOnOff();
    /// The vibration button: raises EventOnVibrationChange with the new state, then stores it;
    /// once per frame.
    void ToggleVibrate();
    /// Opens the debug menu on top (once, however often it is pressed).
    void LoadCheatMenu();
    /// Returns the menu to the pool and, once it is back, opens the main menu (once per opening).
    void CloseMenu();

private:
    /// False for a second press of the same switch in one frame (it acts once).
    bool FirstPressThisFrame(std::uint64_t& lastFrame);

    bool m_closing = false;
    std::uint64_t m_soundFrame = 0;
    std::uint64_t m_vibrateFrame = 0;
};
