/*
 * Builds the mixer in one pass: each exposed name is tied to the group handle that AddGroup or
 * Master returned.
 */
#include "game/audio/MasterMixer.h"

std::shared_ptr<engine::AudioMixer> CreateMasterMixer()
{
    auto mixer = std::make_shared<engine::AudioMixer>("MasterMixer", "Master");
    auto music = mixer->AddGroup("Music");
    auto sfx = mixer->AddGroup("SFX");
    mixer->ExposeVolume("masterVol", mixer->Master());
    mixer->ExposeVolume("musicVol", music);
    mixer->ExposeVolume("sfxVol", sfx);
    return mixer;
}
