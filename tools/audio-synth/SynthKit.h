// The synthesiser's building blocks: a buffer of float samples at 44.1 kHz with oscillators,
// envelopes, a repeatable noise source and simple filters, then conversion to 16-bit PCM with a
// fixed peak. Everything is deterministic: the same calls give the same samples on every run.
// It never reads or writes files (main.cpp does).
#pragma once

#include <cstdint>
#include <vector>

namespace synth
{

/// Output sample rate in Hz.
inline constexpr int kSampleRate = 44100;

/// A repeatable white-noise source (xorshift32): the same seed gives the same noise.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    /// The next value, uniform in [-1, 1).
    float Next();
    /// The next value, uniform in [0, 1).
    float Uniform() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t m_state;
};

/// A mono sound being built, as float samples.
class Buffer
{
public:
    /// A silent buffer `seconds` long.
    explicit Buffer(double seconds);

    std::size_t Size() const { return m_samples.size(); }
    float& operator[](std::size_t i) { return m_samples[i]; }
    const std::vector<float>& Samples() const { return m_samples; }

    /// Adds a sine from `start` for `length` seconds: frequency glides exponentially from `hz0` to
    /// `hz1`; amplitude `gain` times an attack (linear, `attack` s) and exponential decay (time
    /// constant `decay` s); `fmRatio`/`fmIndex` add a modulator at hz × ratio whose index decays too.
    void AddTone(double start, double length, double hz0, double hz1, float gain, double attack, double decay,
                 double fmRatio = 0.0, double fmIndex = 0.0);
    /// Adds a burst of noise shaped like AddTone's envelope, through a one-pole low-pass at `cutoffHz`
    /// and a high-pass at `lowCutHz` (0 = none).
    void AddNoise(double start, double length, float gain, double attack, double decay, double cutoffHz,
                  double lowCutHz, Noise& noise);
    /// Adds one voice of a cheering crowd: a saw at `hz` with vibrato, shaped by two vowel formants,
    /// rising in by `attack` s and fading over the last `release` s.
    void AddVoice(double start, double length, double hz, double glide, float gain, double attack, double release,
                  double formant1, double formant2, Noise& noise);
    /// Short fades at both ends (no clicks), then scales so the largest sample is `peak`.
    void Finish(float peak);
    /// 16-bit PCM samples, rounded to nearest.
    std::vector<std::int16_t> ToPcm16() const;

private:
    std::vector<float> m_samples;
};

} // namespace synth
