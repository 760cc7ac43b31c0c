/*
 * Converts decibels to linear gain and multiplies it up the parent chain. Setting a volume makes
 * the device reapply every source's gain.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine
{

float DecibelsToLinear(float decibels)
{
    if (!(decibels > kMinDecibels)) // also catches NaN
    {
        return 0.0f;
    }
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : m_name(std::move(name)), m_parent(std::move(parent))
{
}

void AudioMixerGroup::SetVolumeDecibels(float decibels)
{
    // NaN needs its own case because std::clamp would let it through.
    m_decibels = std::isnan(decibels) ? 0.0f : std::clamp(decibels, kMinDecibels, kMaxDecibels);
    if (AudioDevice::Exists())
    {
        AudioDevice::Current().RefreshGains();
    }
}

float AudioMixerGroup::EffectiveGain() const
{
    float gain = DecibelsToLinear(m_decibels);
    // Parents are fixed at construction, so the chain ends at the master. Two levels at -6 dB give
    // about 0.5 * 0.5 = 0.25.
    for (const AudioMixerGroup* g = m_parent.get(); g; g = g->m_parent.get())
    {
        gain *= DecibelsToLinear(g->m_decibels);
    }
    return gain;
}

} // namespace engine
