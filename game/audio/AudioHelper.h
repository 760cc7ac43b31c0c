// Plays one named clip each time its object is enabled, after a delay, through the audio manager.
// Set up on scene objects (a screen that chimes as it opens); it owns no source of its own.
#pragma once

#include "engine/core/Component.h"

#include <string>

class AudioHelper : public engine::Component
{
public:
    /// The clip to play (a name under "Audio/").
    std::string audioClipName;
    /// Seconds of game time between enabling and the sound.
    float startDelay = 0.0f;
    /// Volume of the sound, 0..1.
    float volume = 1.0f;

    /// Starts the wait, then the sound.
    void OnEnable() override;

private:
    engine::Routine PlayAfterDelay();
};
