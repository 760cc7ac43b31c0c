// A player of one clip at a time on an object: clip, volume, pitch, looping, output group; play,
// pause, unpause, stop. Gain is its volume times its output group's gain. It sounds through the
// AudioDevice service (silent, never playing, while none runs), stops when its object is disabled
// and frees its voice when destroyed; it never loads clips itself.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine
{

class AudioSource : public Component
{
public:
    AudioSource() = default;
    /// Frees the source's voice in the audio device service.
    ~AudioSource() override;

    /// The clip played by Play (null for none).
    const std::shared_ptr<AudioClip>& GetClip() const { return m_clip; }
    /// Sets the clip; a source that is playing or paused stops first.
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Volume, linear, in [0, 1].
    float GetVolume() const { return m_volume; }
    /// Sets the volume (clamped to [0, 1]); takes effect at once, also while playing.
    void SetVolume(float volume);
    /// Playback speed factor (1 = normal; 1.5 plays faster and a fifth higher).
    float GetPitch() const { return m_pitch; }
    /// Sets the pitch, clamped to [0, 3] (0 holds the sound still).
    void SetPitch(float pitch);
    /// Whether the clip starts over when it ends.
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop);

    /// The mixer group the sound goes through (null: straight to the output at unity gain).
    const std::shared_ptr<AudioMixerGroup>& GetOutputAudioMixerGroup() const { return m_group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    /// Plays the clip from the beginning (or from the time set while stopped); nothing without a clip.
    void Play();
    /// Holds the sound where it is; UnPause continues from there.
    void Pause();
    /// Continues a paused sound; no effect otherwise.
    void UnPause();
    /// Stops and rewinds.
    void Stop();
    /// True while sound is advancing (false when paused, stopped or finished).
    bool IsPlaying() const;
    /// True while paused.
    bool IsPaused() const;
    /// Seconds into the clip (0 when stopped).
    float GetTime() const;
    /// Moves to `seconds` into the clip (clamped to its length); kept for the next Play when stopped.
    void SetTime(float seconds);

    /// Stops the sound when the source or its object is switched off.
    void OnDisable() override;

private:
    friend class AudioDevice;
    /// The sound-library source, created on first use; 0 when there is no sound.
    unsigned int Voice();
    void ApplyGain();
    void DetachFromDevice();

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_group;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    float m_pendingTime = 0.0f; ///< start offset for the next Play, set while stopped
    unsigned int m_voice = 0;
    unsigned int m_voiceBuffer = 0; ///< buffer currently attached to the voice
    bool m_loop = false;
    bool m_triedVoice = false; ///< the running service was asked for a voice and had none
};

} // namespace engine
