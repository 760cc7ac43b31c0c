// A sound clip: 16-bit PCM samples (mono or stereo, interleaved) held in memory, with a name and a
// sample rate. Clips are shared assets (Resources "Audio/<name>"); the audio device uploads each one
// to the sound library the first time it plays and forgets it when the clip dies. A clip never
// changes after it is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AudioClip
{
public:
    /// A clip of interleaved samples; `channels` is 1 or 2 and `sampleRate` is in Hz (both > 0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    /// Frees the clip's upload in the audio device service, if any.
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Shorthand for make_shared.
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<std::int16_t> samples);

    /// The clip's name (the file name without its extension for loaded clips).
    const std::string& GetName() const { return m_name; }
    /// Samples per second per channel.
    int GetFrequency() const { return m_sampleRate; }
    /// 1 (mono) or 2 (stereo).
    int GetChannels() const { return m_channels; }
    /// Sample frames (one sample per channel each).
    std::size_t GetSampleFrames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    /// Length in seconds.
    float GetLength() const;
    /// Interleaved samples.
    const std::vector<std::int16_t>& GetSamples() const { return m_samples; }
    /// Identifies the clip for the run (never reused), for caches that must not alias freed clips.
    std::uint64_t GetId() const { return m_id; }

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    std::vector<std::int16_t> m_samples;
    std::uint64_t m_id;
};

} // namespace engine
