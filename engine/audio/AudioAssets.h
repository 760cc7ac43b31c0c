// Installs the game's sound clips as resources: every WAV file in the assets' "audio" folder is
// read once at start-up and added at "Audio/<file name without extension>". Called by whoever
// builds the runtime; it never opens a sound device and never stops at a bad file.
#pragma once

#include <string>

namespace engine
{

/// The resource folder of the clips.
inline constexpr const char* kAudioResourceFolder = "Audio/";

/// Adds every ".wav" file directly in `<assetsFolder>/audio` as an AudioClip resource, in name order.
/// A file that cannot be used gets one error line naming it and what is wrong, and is skipped.
/// Returns the number of clips added.
int InstallAudioClips(const std::string& assetsFolder);

} // namespace engine
