/*
 * Switches sound and vibration, with the preference store as the only record of their state. A
 * press reads the stored value, applies the opposite, stores it and then refreshes, and the
 * refresh reads the store again to choose the face shown. Presses are filtered by frame number,
 * separately for each switch, while m_closing blocks the debug menu and a second close.
 */
#include "game/ui/shell/UISettingsMenu.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIScreenOpener.h"

using namespace engine;

namespace
{
// As an amplitude this is 10^(-80/20) = 0.0001 of full level.
constexpr float kMutedDecibels = -80.0f;

void Show(const Ref<GameObject>& go, bool shown)
{
    if (go)
    {
        go->SetActive(shown);
    }
}
// Acts on the image's whole game object, so anything parented to it, such as an icon or label,
// shows and hides with it.
void Show(const Ref<ui::Image>& image, bool shown)
{
    if (image)
    {
        image->GetGameObject().SetActive(shown);
    }
}
} // namespace

void UISettingsMenu::Initialize()
{
    m_closing = false;
    Show(GPDRButtonObj, false);
    RefreshVolumeUI();
    RefreshVibrateUI();
}

void UISettingsMenu::ResetToDefaults() { m_closing = false; }

void UISettingsMenu::RefreshVolumeUI()
{
    const bool muted = PlayerPrefs::GetInt("MuteToggle", 0) == 1;
    Show(VolumeOn, !muted);
    Show(VolumeOff, muted);
}

void UISettingsMenu::RefreshVibrateUI()
{
    const bool off = PlayerPrefs::GetInt("NoVibrateToggle", 0) == 1;
    Show(VibrateOn, !off);
    Show(VibrateOff, off);
}

// The caller passes its own counter, so the two switches never block each other. A sound press in
// frame 120 stores 120; another in frame 120 is refused and one in frame 121 passes.
bool UISettingsMenu::FirstPressThisFrame(std::uint64_t& lastFrame)
{
    const std::uint64_t frame = Time::FrameCount();
    if (frame == lastFrame)
    {
        return false;
    }
    lastFrame = frame;
    return true;
}

void UISettingsMenu::SetSoundOnOff()
{
    if (!FirstPressThisFrame(m_soundFrame))
    {
        return;
    }
    // The menu's own mixer wins over the audio manager's. With neither, the preference and the
    // faces still change and just the volume call is skipped.
    std::shared_ptr<AudioMixer> mixer = masterMixer;
    if (!mixer && AudioManager::Instance() != nullptr)
    {
        mixer = AudioManager::Instance()->masterMixer;
    }
    const bool mutedNow = PlayerPrefs::GetInt("MuteToggle", 0) != 0;
    if (mixer)
    {
        // mutedNow is the state before the press: a stored 1 sets 0 dB here and becomes 0 below.
        mixer->SetFloat("masterVol", mutedNow ? 0.0f : kMutedDecibels);
    }
    PlayerPrefs::SetInt("MuteToggle", mutedNow ? 0 : 1);
    // Has to follow SetInt, because the refresh takes its state from the store.
    RefreshVolumeUI();
}

void UISettingsMenu::ToggleVibrate()
{
    if (!FirstPressThisFrame(m_vibrateFrame))
    {
        return;
    }
    const int stored = PlayerPrefs::GetInt("NoVibrateToggle", 0);
    // A listener that reads "NoVibrateToggle" during the event still finds the old value, so it
    // must rely on the argument.
    EventOnVibrationChange.Raise(stored != 0); // allowed from now on when it was off
    PlayerPrefs::SetInt("NoVibrateToggle", stored == 0 ? 1 : 0);
    RefreshVibrateUI();
}

void UISettingsMenu::LoadCheatMenu()
{
    if (!m_closing)
    {
        UIScreenOpener::Open("UI_CheatMenu");
    }
}

void UISettingsMenu::CloseMenu()
{
    if (m_closing)
    {
        return; // a second tap while the menu closes does nothing
    }
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject(),
                                             []
                                             {
                                                 if (GameObject* menu = UIScreenOpener::Open("UI_MainMenu"))
                                                 {
                                                     if (auto* init = menu->GetComponent<IInitialize>())
                                                     {
                                                         init->Initialize();
                                                     }
                                                 }
                                             });
}
