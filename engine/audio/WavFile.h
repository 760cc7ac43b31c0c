// Reading and writing WAV files of 16-bit PCM (mono or stereo). Reading checks the RIFF layout
// and says exactly what is wrong, naming the file; anything other than 16-bit PCM with one or two
// channels is refused rather than converted. Pure functions: no logging, no device.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/io/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

namespace WavFile
{
/// Parses a WAV image; `label` names its origin in error messages, the clip is named `clipName`.
Result<std::shared_ptr<AudioClip>> Parse(const std::vector<std::uint8_t>& bytes, std::string_view label,
                                         std::string clipName);
/// Reads the WAV file at `path`; the clip is named after the file, without its extension.
Result<std::shared_ptr<AudioClip>> Load(const std::string& path);
/// The canonical 44-byte-header WAV image of a clip (the same clip always gives the same bytes).
std::vector<std::uint8_t> Encode(const AudioClip& clip);
} // namespace WavFile

} // namespace engine
