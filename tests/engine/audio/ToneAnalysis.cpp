/*
 * Measures the pitch and peak of rendered samples and builds sine clips to feed the tests. Both
 * measurements clip the end of their range to the buffer, so a range that reaches past it is
 * shortened.
 */
#include "ToneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace audiotest
{

double MeasureFrequency(const std::vector<float>& samples, int sampleRate, std::size_t first, std::size_t end)
{
    double firstCrossing = -1.0, lastCrossing = -1.0;
    int crossings = 0;
    // Each step looks at the sample before it, so the scan cannot start at index 0.
    for (std::size_t i = std::max<std::size_t>(first, 1); i < std::min(end, samples.size()); ++i)
    {
        const float a = samples[i - 1], b = samples[i];
        if (a < 0.0f && b >= 0.0f)
        {
            // Linear interpolation between the two samples: with i = 10, a = -0.25 and b = 0.75,
            // the crossing lies at 9 + 0.25 = 9.25.
            const double t = static_cast<double>(i - 1) + a / (a - b);
            if (firstCrossing < 0.0)
            {
                firstCrossing = t;
            }
            lastCrossing = t;
            ++crossings;
        }
    }
    if (crossings < 2)
    {
        return 0.0;
    }
    // n crossings enclose n - 1 periods: 11 crossings spread over 1000 samples at 44100 Hz give 10
    // * 44100 / 1000 = 441 Hz.
    return (crossings - 1) * sampleRate / (lastCrossing - firstCrossing);
}

float MeasurePeak(const std::vector<float>& samples, std::size_t first, std::size_t end)
{
    float peak = 0.0f;
    for (std::size_t i = first; i < std::min(end, samples.size()); ++i)
    {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

std::shared_ptr<engine::AudioClip> SineClip(const char* name, double hz, double seconds, float amplitude)
{
    const int rate = 44100;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = static_cast<std::int16_t>(
            std::lround(32767.0 * amplitude * std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(i) / rate)));
    }
    return engine::AudioClip::Create(name, rate, 1, std::move(samples));
}

} // namespace audiotest
