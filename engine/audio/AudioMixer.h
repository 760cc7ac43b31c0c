// A mixer: a master group, the output groups below it, and exposed parameters that name a group's
// volume in decibels ("musicVol" → the Music group), set and read by name. A shared asset built
// once by whoever sets up the game's sound; it owns its groups and never plays anything itself.
#pragma once

#include "engine/audio/AudioMixerGroup.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AudioMixer
{
public:
    /// A mixer with one master group named `masterGroupName`.
    explicit AudioMixer(std::string name, std::string masterGroupName = "Master");

    /// The mixer's name, for messages.
    const std::string& GetName() const { return m_name; }
    /// The group every other group ends in.
    const std::shared_ptr<AudioMixerGroup>& Master() const { return m_groups.front(); }
    /// Adds a group below `parent` (the master group when null) and returns it.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    /// The first group with this name, or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    /// Every group, master first.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return m_groups; }

    /// Exposes `group`'s volume under `parameter` (replacing an earlier use of the name).
    void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
    /// Sets an exposed parameter in decibels; false, with a warning naming it, if there is none.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter in decibels into `decibels`; false if there is none.
    bool GetFloat(std::string_view parameter, float& decibels) const;

private:
    std::string m_name;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> m_exposed;
};

} // namespace engine
