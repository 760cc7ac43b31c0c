// One output group of a mixer: a named volume in decibels, optionally below a parent group.
// Sources send their sound to a group; a source's gain is its own volume times the linear gain
// of its group and every group above it. Groups belong to their AudioMixer (shared ownership so a
// source may keep its group alive); they never hold sound themselves.
#pragma once

#include <memory>
#include <string>

namespace engine
{

/// Decibels to a linear gain: 0 dB is 1, −6 dB about 0.5; −80 dB and below is silence (0).
float DecibelsToLinear(float decibels);
/// Lowest and highest group volume in decibels.
inline constexpr float kMinDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

class AudioMixerGroup
{
public:
    /// A group at 0 dB below `parent` (null for a master group); made by AudioMixer::AddGroup.
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    /// The group's name ("Music", "SFX").
    const std::string& GetName() const { return m_name; }
    /// The group above this one, or null for a mixer's master group.
    const std::shared_ptr<AudioMixerGroup>& GetParent() const { return m_parent; }
    /// The group's own volume in decibels (0 by default).
    float GetVolumeDecibels() const { return m_decibels; }
    /// Sets the group's own volume, clamped to [kMinDecibels, kMaxDecibels]; sources follow at once.
    void SetVolumeDecibels(float decibels);
    /// The linear gain of this group and every group above it.
    float EffectiveGain() const;

private:
    std::string m_name;
    std::shared_ptr<AudioMixerGroup> m_parent;
    float m_decibels = 0.0f;
};

} // namespace engine
