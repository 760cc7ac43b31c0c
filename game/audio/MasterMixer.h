// The game's mixer layout: a master group with a music group and a sound-effects group below it,
// their volumes exposed as "masterVol", "musicVol" and "sfxVol" (decibels). Built once for the
// audio manager when nothing else has given it a mixer; it holds no state of its own.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <memory>

/// A fresh mixer "MasterMixer" with groups "Master", "Music" and "SFX" and the three exposed volumes.
std::shared_ptr<engine::AudioMixer> CreateMasterMixer();
