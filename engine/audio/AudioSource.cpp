/*
 * Plays a clip through one OpenAL source, the voice, which is requested from AudioDevice on first
 * use and kept until the source or the service goes away. Settings live in the members and are
 * copied to the voice when it is created and whenever they change, so they can be set before any
 * device exists. Playback state is not stored here but asked of the library; only a start time set
 * while stopped is remembered, for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatic.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
RunStatic<bool> g_warnedNoDevice;

ALint StateOf(unsigned int voice)
{
    // Without a voice the state reads as initial, so queries report neither playing nor paused.
    ALint state = AL_INITIAL;
    if (voice != 0)
    {
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
    }
    return state;
}
} // namespace

// The voice is freed here, before the members are destroyed, so the clip's buffer is no longer
// attached if this was the clip's last owner.
AudioSource::~AudioSource()
{
    if (m_voice != 0 && AudioDevice::Exists())
    {
        AudioDevice::Current().DestroySource(this, m_voice);
    }
    m_voice = 0;
}

unsigned int AudioSource::Voice()
{
    if (m_voice != 0 || m_triedVoice)
    {
        return m_voice;
    }
    if (!AudioDevice::Exists())
    {
        if (!*g_warnedNoDevice)
        {
            *g_warnedNoDevice = true;
            Log::Info("Audio: no audio device service is running; sources stay silent.");
        }
        return 0; // a service started later serves this source from its next use
    }
    m_triedVoice = true; // the service could not give one: do not ask it on every call
    m_voice = AudioDevice::Current().CreateSource(this);
    if (m_voice != 0)
    {
        // Brings a new voice up to date with settings made before it existed.
        alSourcef(m_voice, AL_PITCH, m_pitch);
        alSourcei(m_voice, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
        ApplyGain();
    }
    return m_voice;
}

// Called by the service's destructor. The playing position is lost, but the settings stay for a
// later voice.
void AudioSource::DetachFromDevice()
{
    if (m_voice != 0)
    {
        AudioDevice::Current().DestroySource(this, m_voice);
    }
    m_voice = 0;
    m_voiceBuffer = 0;
    m_triedVoice = false; // the service is going away; a later one may serve this source
}

void AudioSource::ApplyGain()
{
    if (m_voice != 0)
    {
        // For example, volume 0.5 in a group at -6 dB gives about 0.25.
        const float groupGain = m_group ? m_group->EffectiveGain() : 1.0f;
        alSourcef(m_voice, AL_GAIN, m_volume * groupGain);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == m_clip)
    {
        return;
    }
    if (m_voice != 0)
    {
        alSourceStop(m_voice);
        // The buffer is detached before m_clip lets go of the old clip, whose destructor may
        // delete it. Zeroing m_voiceBuffer also keeps a reused buffer name from passing as already
        // attached.
        alSourcei(m_voice, AL_BUFFER, 0);
        m_voiceBuffer = 0;
    }
    m_pendingTime = 0.0f;
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetPitch(float pitch)
{
    m_pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
    if (m_voice != 0)
    {
        alSourcef(m_voice, AL_PITCH, m_pitch);
    }
}

void AudioSource::SetLoop(bool loop)
{
    m_loop = loop;
    if (m_voice != 0)
    {
        alSourcei(m_voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group)
{
    m_group = std::move(group);
    ApplyGain();
}

void AudioSource::Play()
{
    if (!m_clip)
    {
        return;
    }
    const unsigned int voice = Voice();
    if (voice == 0)
    {
        return;
    }
    const unsigned int buffer = AudioDevice::Current().BufferFor(*m_clip);
    if (buffer == 0)
    {
        return;
    }
    // Returns the voice to its initial state: OpenAL rejects a buffer change on a playing or
    // paused source, and a sound already under way has to restart.
    alSourceRewind(voice);
    if (m_voiceBuffer != buffer)
    {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        m_voiceBuffer = buffer;
    }
    if (m_pendingTime > 0.0f)
    {
        // Used once: after SetTime(2.5) on a stopped source, this Play starts at 2.5 s and the
        // following one at 0.
        alSourcef(voice, AL_SEC_OFFSET, m_pendingTime);
    }
    m_pendingTime = 0.0f;
    alSourcePlay(voice);
}

void AudioSource::Pause()
{
    if (m_voice != 0 && StateOf(m_voice) == AL_PLAYING)
    {
        alSourcePause(m_voice);
    }
}

void AudioSource::UnPause()
{
    // The check matters because alSourcePlay would start a stopped sound and restart a playing
    // one.
    if (m_voice != 0 && StateOf(m_voice) == AL_PAUSED)
    {
        alSourcePlay(m_voice);
    }
}

void AudioSource::Stop()
{
    m_pendingTime = 0.0f;
    if (m_voice != 0)
    {
        alSourceStop(m_voice);
        // Rewinding also leaves the paused state, so a later UnPause does nothing.
        alSourceRewind(m_voice);
    }
}

bool AudioSource::IsPlaying() const { return StateOf(m_voice) == AL_PLAYING; }

bool AudioSource::IsPaused() const { return StateOf(m_voice) == AL_PAUSED; }

float AudioSource::GetTime() const
{
    const ALint state = StateOf(m_voice);
    // A voice that is not active has no useful offset, so the start time waiting for the next Play
    // is reported; it is 0 unless SetTime was called.
    if (state != AL_PLAYING && state != AL_PAUSED)
    {
        return m_pendingTime;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(m_voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds)
{
    const float length = m_clip ? m_clip->GetLength() : 0.0f;
    // With a 2 s clip, 5 becomes 2 and -1 becomes 0; without a clip the result is 0.
    const float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
    const ALint state = StateOf(m_voice);
    if (state == AL_PLAYING || state == AL_PAUSED)
    {
        alSourcef(m_voice, AL_SEC_OFFSET, t);
    }
    else
    {
        m_pendingTime = t;
    }
}

// Since Stop rewinds, enabling the object again does not resume the sound; it takes a new Play.
void AudioSource::OnDisable() { Stop(); }

} // namespace engine
