// Measures rendered sound for the audio tests: a test tone's frequency (from interpolated rising
// zero crossings) and peak level, over a range of samples. Test-only helpers.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace audiotest
{

/// Frequency in Hz of a periodic signal over samples [first, end), 0 when it never crosses zero twice.
double MeasureFrequency(const std::vector<float>& samples, int sampleRate, std::size_t first, std::size_t end);
/// Largest absolute sample over [first, end).
float MeasurePeak(const std::vector<float>& samples, std::size_t first, std::size_t end);
/// A mono full-scale sine clip of `hz` lasting `seconds`, at 44.1 kHz.
std::shared_ptr<engine::AudioClip> SineClip(const char* name, double hz, double seconds, float amplitude = 1.0f);

} // namespace audiotest
