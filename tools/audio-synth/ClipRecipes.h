// The recipes of the game's sound clips: one function per clip name, each built from SynthKit
// parts into 16-bit 44.1 kHz mono samples. Used by the audio-synth program, which writes them to
// assets/audio, and by the tests, which check the checked-in files still match. Never touches files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth
{

/// One synthesised clip: its name (the file name without ".wav") and its samples.
struct SynthClip
{
    std::string name;
    std::vector<std::int16_t> samples;
};

/// Every clip of the game, in a fixed order.
std::vector<SynthClip> SynthesiseAllClips();

} // namespace synth
