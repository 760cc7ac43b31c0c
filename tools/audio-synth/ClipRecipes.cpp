/*
 * Builds each clip by summing tones, noise bursts and voices into a buffer of fixed length, which
 * Make then scales to a common peak and turns into 16-bit samples. Because of that scaling, gains
 * matter only relative to the others in the same recipe. Recipes that need noise create their own
 * generator from a fixed seed, so changing one clip leaves the others as they are. Inside such a
 * recipe the order of calls counts: every burst and every Uniform call advances the generator, so
 * moving one changes what follows.
 */
#include "tools/audio-synth/ClipRecipes.h"

#include "tools/audio-synth/SynthKit.h"

namespace synth
{
namespace
{
// As a 16-bit sample this is 0.7 × 32767, about 22937.
constexpr float kPeak = 0.7f; // about −3 dBFS: loud enough, never clipped

// Equal-tempered note frequencies used below.
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kC6 = 1046.50, kE6 = 1318.51, kG6 = 1567.98;

// With a decay of 7 ms the tone has fallen to about a thousandth of its level by the end of the 50
// ms, so the buffer's end does not cut it off audibly.
Buffer UIClick()
{
    Buffer b(0.05);
    Noise n(11);
    b.AddTone(0.0, 0.05, 1800.0, 1500.0, 1.0f, 0.0005, 0.007);
    b.AddNoise(0.0, 0.006, 0.5f, 0.0002, 0.0015, 9000.0, 2000.0, n);
    return b;
}

// Two buzzes, the second one lower. It starts at 0.13 s and lasts 0.14 s, so it overlaps the end
// of the first by 10 ms and stops at 0.27 s, inside the 0.28 s buffer.
Buffer UIError()
{
    Buffer b(0.28);
    for (int k = 0; k < 2; ++k)
    {
        const double start = k * 0.13;
        const double hz = k == 0 ? 330.0 : 247.0;
        // Gains of 1/h on odd harmonics approach a square wave. The first buzz stacks 330, 990,
        // 1650 and 2310 Hz, each sliding down by 3 %.
        for (int h = 1; h <= 7; h += 2) // odd harmonics: a soft buzz
        {
            b.AddTone(start, 0.14, hz * h, hz * h * 0.97, 1.0f / static_cast<float>(h), 0.004, 0.07);
        }
    }
    return b;
}

Buffer ChaChing()
{
    Buffer b(0.55);
    Noise n(23);
    b.AddNoise(0.0, 0.05, 0.8f, 0.001, 0.012, 7000.0, 1500.0, n);       // "cha"
    b.AddNoise(0.045, 0.05, 0.6f, 0.001, 0.010, 8000.0, 2000.0, n);     // second rattle
    b.AddTone(0.08, 0.47, 2093.0, 2093.0, 0.8f, 0.002, 0.16, 3.5, 2.0); // "ching": a struck bell
    // The partials lie near 1.5 and 2 times the bell's 2093 Hz. They are quieter and decay faster,
    // so the sound grows duller as it rings out, as a struck bell does.
    b.AddTone(0.08, 0.47, 3136.0, 3136.0, 0.4f, 0.002, 0.11);
    b.AddTone(0.08, 0.47, 4186.0, 4186.0, 0.2f, 0.002, 0.07);
    return b;
}

// Both tones rise by an octave over the clip, and the second stays exactly an octave above the
// first.
Buffer LetterPickup()
{
    Buffer b(0.2);
    b.AddTone(0.0, 0.2, 600.0, 1200.0, 1.0f, 0.005, 0.06);
    b.AddTone(0.0, 0.2, 1200.0, 2400.0, 0.3f, 0.005, 0.04);
    return b;
}

Buffer Thud()
{
    Buffer b(0.16);
    Noise n(31);
    b.AddTone(0.0, 0.16, 95.0, 50.0, 1.0f, 0.002, 0.045);
    // A low cut of 0 switches the high-pass off, so the burst keeps its low end.
    b.AddNoise(0.0, 0.05, 0.5f, 0.001, 0.010, 900.0, 0.0, n);
    return b;
}

Buffer Thud3()
{
    Buffer b(0.18);
    Noise n(37);
    b.AddTone(0.0, 0.18, 130.0, 65.0, 1.0f, 0.002, 0.05);
    b.AddTone(0.0, 0.06, 420.0, 300.0, 0.35f, 0.001, 0.012); // a wooden knock on top
    b.AddNoise(0.0, 0.04, 0.4f, 0.001, 0.008, 1800.0, 0.0, n);
    return b;
}

// A rising C major chord, one note every 85 ms. Each note lasts to the end of the buffer, so the
// notes pile up; Finish later brings the sum back to the peak.
Buffer WordComplete()
{
    Buffer b(0.6);
    const double notes[] = {kC5, kE5, kG5, kC6};
    for (int k = 0; k < 4; ++k)
    {
        const double start = k * 0.085;
        b.AddTone(start, 0.6 - start, notes[k], notes[k], 1.0f, 0.003, 0.16);
        b.AddTone(start, 0.6 - start, notes[k] * 2.0, notes[k] * 2.0, 0.25f, 0.003, 0.08);
    }
    return b;
}

Buffer GemPickup()
{
    Buffer b(0.3);
    b.AddTone(0.0, 0.3, 2637.0, 2637.0, 1.0f, 0.002, 0.08, 1.5, 1.2);
    b.AddTone(0.04, 0.26, 3951.0, 3951.0, 0.6f, 0.002, 0.06);
    return b;
}

Buffer GemExplode()
{
    Buffer b(0.42);
    Noise n(41);
    b.AddNoise(0.0, 0.2, 1.0f, 0.001, 0.035, 5000.0, 300.0, n);
    for (int k = 0; k < 7; ++k) // falling sparkles
    {
        const double start = 0.02 + 0.045 * k;
        // Uniform is in [0, 1), so the sparkles start between 2400 and 5000 Hz.
        const double hz = 2400.0 + 2600.0 * n.Uniform();
        b.AddTone(start, 0.42 - start, hz, hz * 0.8, 0.35f, 0.001, 0.04);
    }
    return b;
}

Buffer ConfettiExplode()
{
    Buffer b(0.5);
    Noise n(43);
    b.AddNoise(0.0, 0.12, 1.0f, 0.001, 0.025, 2500.0, 80.0, n); // the pop
    b.AddTone(0.0, 0.1, 160.0, 70.0, 0.6f, 0.001, 0.03);
    for (int k = 0; k < 28; ++k) // paper crackle
    {
        // Starts fall between 0.04 and 0.46 s, so even the latest 12 ms crackle ends before the
        // buffer does.
        const double start = 0.04 + 0.42 * n.Uniform();
        // Uniform runs before AddNoise is entered, so the gain is drawn ahead of the burst's own
        // noise.
        b.AddNoise(start, 0.012, 0.25f + 0.25f * n.Uniform(), 0.0003, 0.002, 9000.0, 2500.0, n);
    }
    return b;
}

// Each voice draws a start within the first 0.08 s and a pitch between the two limits, then lasts
// to the end of the clip. The vowels are dealt out in turn: with 14 voices the first two get four
// voices each and the others three.
Buffer Crowd(double seconds, int voices, double lowHz, double highHz, double glide, std::uint32_t seed)
{
    Buffer b(seconds);
    Noise n(seed);
    const double vowels[][2] = {{800.0, 1200.0}, {700.0, 1800.0}, {500.0, 2300.0}, {650.0, 1100.0}};
    for (int v = 0; v < voices; ++v)
    {
        const double start = 0.08 * n.Uniform();
        const double hz = lowHz + (highHz - lowHz) * n.Uniform();
        const auto& vowel = vowels[v % 4];
        b.AddVoice(start, seconds - start, hz, glide, 1.0f, 0.12, 0.35, vowel[0], vowel[1], n);
    }
    b.AddNoise(0.0, seconds, 0.6f, 0.15, seconds * 0.5, 4000.0, 600.0, n); // the crowd's breath and claps
    for (int k = 0; k < 14; ++k)                                           // a few claps
    {
        // Starts lie between 0.1 s and 0.2 s before the end; for 1.1 s that is 0.1 to 0.9 s.
        // `seconds` must be above 0.3 for this range to make sense.
        const double start = 0.1 + (seconds - 0.3) * n.Uniform();
        b.AddNoise(start, 0.02, 0.5f, 0.0005, 0.004, 6000.0, 800.0, n);
    }
    return b;
}

Buffer Collect()
{
    Buffer b(0.42);
    b.AddTone(0.0, 0.2, kG5, kG5, 0.8f, 0.002, 0.07, 2.0, 0.8);
    b.AddTone(0.09, 0.33, kC6, kC6, 1.0f, 0.002, 0.12, 2.0, 0.8);
    b.AddTone(0.09, 0.33, kE6, kE6, 0.3f, 0.002, 0.08);
    b.AddTone(0.16, 0.26, kG6, kG6, 0.2f, 0.002, 0.06);
    return b;
}

Buffer BlockStop2()
{
    Buffer b(0.12);
    Noise n(53);
    b.AddTone(0.0, 0.12, 820.0, 780.0, 1.0f, 0.0005, 0.018);
    b.AddTone(0.0, 0.12, 1930.0, 1900.0, 0.5f, 0.0005, 0.010);
    b.AddNoise(0.0, 0.01, 0.4f, 0.0002, 0.002, 6000.0, 1000.0, n);
    return b;
}

// Finish has to come first: ToPcm16 cuts off whatever lies beyond ±1, and the raw sum of several
// layers can exceed that.
SynthClip Make(std::string name, Buffer buffer)
{
    buffer.Finish(kPeak);
    return SynthClip{std::move(name), buffer.ToPcm16()};
}
} // namespace

std::vector<SynthClip> SynthesiseAllClips()
{
    std::vector<SynthClip> clips;
    clips.push_back(Make("UIClick", UIClick()));
    clips.push_back(Make("UIError", UIError()));
    clips.push_back(Make("ChaChing", ChaChing()));
    clips.push_back(Make("LetterPickup", LetterPickup()));
    clips.push_back(Make("Thud", Thud()));
    clips.push_back(Make("Thud3", Thud3()));
    clips.push_back(Make("WordComplete", WordComplete()));
    clips.push_back(Make("GemPickup", GemPickup()));
    clips.push_back(Make("GemExplode", GemExplode()));
    clips.push_back(Make("ConfettiExplode", ConfettiExplode()));
    clips.push_back(Make("Cheer", Crowd(1.1, 14, 180.0, 380.0, 0.08, 61))); // a big crowd
    clips.push_back(Make("Collect", Collect()));
    // A glide of 0.25 ends each voice a quarter above its start, for example 260 to 325 Hz,
    // against 8 % in the clip with 14 voices.
    clips.push_back(Make("cheer", Crowd(0.9, 6, 260.0, 480.0, 0.25, 67))); // a few rising "yay"s
    clips.push_back(Make("BlockStop2", BlockStop2()));
    return clips;
}

} // namespace synth
