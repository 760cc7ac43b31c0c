/*
 * Keeps the groups in a list whose first entry is the master, plus a map from parameter names to
 * groups. Volume changes made by name are passed to the group, which clamps them and refreshes the
 * sources.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

namespace engine
{

AudioMixer::AudioMixer(std::string name, std::string masterGroupName) : m_name(std::move(name))
{
    // Master() reads the front of the list, so this entry must exist from the start and stay
    // first.
    m_groups.push_back(std::make_shared<AudioMixerGroup>(std::move(masterGroupName), nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
{
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent ? std::move(parent) : Master());
    m_groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& g : m_groups)
    {
        if (g->GetName() == name)
        {
            return g;
        }
    }
    return nullptr;
}

// A null group is stored as given, and SetFloat and GetFloat then treat the parameter as missing.
void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group)
{
    m_exposed[std::move(parameter)] = std::move(group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels)
{
    auto it = m_exposed.find(parameter);
    if (it == m_exposed.end() || !it->second)
    {
        Log::Warning("AudioMixer '" + m_name + "': no exposed parameter '" + std::string(parameter) + "'");
        return false;
    }
    it->second->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const
{
    auto it = m_exposed.find(parameter);
    if (it == m_exposed.end() || !it->second)
    {
        return false;
    }
    // Reads back the clamped value: after setting 30 dB this gives 20. On failure the caller's
    // variable is left untouched.
    decibels = it->second->GetVolumeDecibels();
    return true;
}

} // namespace engine
