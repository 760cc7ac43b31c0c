/*
 * Builds immutable clips whose samples form whole frames, and ties each upload's lifetime to its
 * clip: the id drawn here is the key under which AudioDevice caches the buffer, and the destructor
 * hands it back.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"

#include <atomic>
#include <cassert>

namespace engine
{
namespace
{
std::atomic<std::uint64_t> g_nextClipId{1};
} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate > 0 ? sampleRate : 44100), m_channels(channels == 2 ? 2 : 1),
      m_samples(std::move(samples)), m_id(g_nextClipId++)
{
    // With asserts compiled out, the initialisers above still repair bad input: a rate of 0
    // becomes 44100 and 3 channels become mono.
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "a clip is mono or stereo at a positive rate");
    // A stereo clip holds whole frames: drop a dangling half frame rather than read past it.
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<std::size_t>(m_channels));
}

AudioClip::~AudioClip()
{
    // A clip may outlive the service, whose destructor has then already freed the uploads.
    if (AudioDevice::Exists())
    {
        AudioDevice::Current().ForgetClip(m_id);
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<std::int16_t> samples)
{
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

float AudioClip::GetLength() const { return static_cast<float>(static_cast<double>(GetSampleFrames()) / m_sampleRate); }

} // namespace engine
