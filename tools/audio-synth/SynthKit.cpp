/*
 * Mixes sounds by adding to one array of float samples, so layers may overlap and the sum may go
 * past ±1 for a while. Each Add method turns seconds into sample positions and drops whatever
 * would run past the end of the buffer. Finish must come after the last Add call and before
 * ToPcm16, which clips instead of scaling. Filter and oscillator state starts afresh in each call,
 * while the Noise passed in carries on from call to call, so the order of the noisy calls shapes
 * the result.
 */
#include "tools/audio-synth/SynthKit.h"

#include <algorithm>
#include <cmath>

namespace synth
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Rounds to the nearest sample and takes negative times as 0: 0.002 s is 88.2 samples and gives
// 88.
std::size_t ToIndex(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate + 0.5); }

// With an attack of 0.002 and a decay of 0.16, the level is 0.5 at 0.001 s, 1 at 0.002 s and about
// 0.37 at 0.162 s. A zero attack starts at full level and a zero decay holds it.
double Envelope(double t, double attack, double decay)
{
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = decay > 0.0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1.0;
    return rise * fall;
}

/// A two-pole resonant band-pass (constant peak gain), for vowel formants.
struct Resonator
{
    double a1 = 0, a2 = 0, b0 = 0, y1 = 0, y2 = 0;
    Resonator(double hz, double bandwidthHz)
    {
        // Stays below 1 for a positive bandwidth, so the ringing dies out; 90 Hz gives about
        // 0.987. A narrower band moves it closer to 1 and rings longer.
        const double r = std::exp(-kTwoPi * bandwidthHz / kSampleRate);
        a1 = 2.0 * r * std::cos(kTwoPi * hz / kSampleRate);
        a2 = -r * r;
        b0 = 1.0 - r;
    }
    double Step(double x)
    {
        const double y = b0 * x + a1 * y1 + a2 * y2;
        // The older output must be saved before y1 is overwritten.
        y2 = y1;
        y1 = y;
        return y;
    }
};
} // namespace

float Noise::Next()
{
    // The shifts never turn a nonzero state into zero, but zero would stay zero for good, which is
    // why the constructor replaces a seed of 0 by 1.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(static_cast<double>(m_state) / 2147483648.0 - 1.0);
}

Buffer::Buffer(double seconds) : m_samples(ToIndex(seconds), 0.0f) {}

void Buffer::AddTone(double start, double length, double hz0, double hz1, float gain, double attack, double decay,
                     double fmRatio, double fmIndex)
{
    const std::size_t first = ToIndex(start);
    // The sizes are unsigned, so they are compared before subtracting; a start past the end gives
    // a count of 0 instead of a huge one.
    const std::size_t count = std::min(ToIndex(length), m_samples.size() > first ? m_samples.size() - first : 0);
    double phase = 0.0, modPhase = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kSampleRate;
        // Equal times give equal pitch ratios: 600 to 1200 Hz passes about 849 Hz halfway. Both
        // frequencies must be above zero.
        const double hz = hz0 * std::pow(hz1 / hz0, t / length);
        const double env = Envelope(t, attack, decay);
        const double modulation = fmIndex * env * std::sin(modPhase);
        m_samples[first + i] += static_cast<float>(gain * env * std::sin(phase + modulation));
        // The phase is summed step by step because the frequency changes; computing it as
        // frequency × time would give a wrong pitch during a glide.
        phase += kTwoPi * hz / kSampleRate;
        modPhase += kTwoPi * hz * fmRatio / kSampleRate;
    }
}

void Buffer::AddNoise(double start, double length, float gain, double attack, double decay, double cutoffHz,
                      double lowCutHz, Noise& noise)
{
    const std::size_t first = ToIndex(start);
    const std::size_t count = std::min(ToIndex(length), m_samples.size() > first ? m_samples.size() - first : 0);
    // The share of the distance to the input that the filter covers per sample: about 0.72 for
    // 9000 Hz, less for lower cutoffs.
    const double lp = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    const double hp = lowCutHz > 0.0 ? 1.0 - std::exp(-kTwoPi * lowCutHz / kSampleRate) : 0.0;
    double low = 0.0, slow = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kSampleRate;
        low += lp * (noise.Next() - low);
        // `slow` follows the part below the low cut, and subtracting it makes the high-pass. With
        // hp at 0 it stays 0 and removes nothing.
        slow += hp * (low - slow);
        m_samples[first + i] += static_cast<float>(gain * Envelope(t, attack, decay) * (low - slow));
    }
}

void Buffer::AddVoice(double start, double length, double hz, double glide, float gain, double attack, double release,
                      double formant1, double formant2, Noise& noise)
{
    const std::size_t first = ToIndex(start);
    const std::size_t count = std::min(ToIndex(length), m_samples.size() > first ? m_samples.size() - first : 0);
    Resonator f1(formant1, 90.0), f2(formant2, 140.0);
    // These three draws give each voice its own vibrato speed (4.5 to 6.5 Hz), vibrato position
    // and starting phase, so voices at similar pitches do not move in step.
    const double vibratoHz = 4.5 + 2.0 * noise.Uniform();
    const double vibratoPhase = kTwoPi * noise.Uniform();
    double phase = noise.Uniform();
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kSampleRate;
        const double pitch =
            hz * (1.0 + glide * t / length) * (1.0 + 0.02 * std::sin(kTwoPi * vibratoHz * t + vibratoPhase));
        // Counted in cycles, not radians, and wrapped to [0, 1) so that the saw below can be read
        // straight from it.
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        const double saw = 2.0 * phase - 1.0 + 0.15 * noise.Next(); // a little breath
        const double rise = std::min(1.0, t / attack);
        // For a length of 1.1 and a release of 0.35 this stays 1 until 0.75 s and is 0.5 at 0.925
        // s.
        const double fall = std::clamp((length - t) / release, 0.0, 1.0);
        const double voiced = f1.Step(saw) + 0.6 * f2.Step(saw);
        m_samples[first + i] += static_cast<float>(gain * rise * fall * voiced);
    }
}

void Buffer::Finish(float peak)
{
    // At most half the buffer, so the two fades never overlap; normally 88 samples at each end.
    // They run before the peak is measured, since a loud first or last sample would otherwise set
    // the scale and then be faded away.
    const std::size_t fade = std::min<std::size_t>(ToIndex(0.002), m_samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i)
    {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        m_samples[i] *= g;
        m_samples[m_samples.size() - 1 - i] *= g;
    }
    float largest = 0.0f;
    for (float s : m_samples)
    {
        largest = std::max(largest, std::fabs(s));
    }
    // A silent buffer stays silent instead of being divided by zero.
    if (largest > 0.0f)
    {
        for (float& s : m_samples)
        {
            s *= peak / largest;
        }
    }
}

std::vector<std::int16_t> Buffer::ToPcm16() const
{
    std::vector<std::int16_t> out(m_samples.size());
    for (std::size_t i = 0; i < m_samples.size(); ++i)
    {
        // Full scale is 32767 on both sides, so -1 becomes -32767 and the rounded value always
        // fits 16 bits.
        const float v = std::clamp(m_samples[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

} // namespace synth
