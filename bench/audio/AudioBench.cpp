// What sound costs a headless frame: rendering one 60 Hz frame of stereo into memory with N
// sources playing, and reading a WAV file the size of the game's longest clip.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>

using namespace engine;

namespace
{
// Mono 16-bit clip at 44.1 kHz; a length of 1.1 s gives 48,510 samples.
std::shared_ptr<AudioClip> Tone(double seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // A step of 0.0627 radians per sample is about 440 Hz at 44.1 kHz, and the peak of 8000
        // stays well inside the 16-bit range, so the cast cannot overflow.
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(0.0627 * static_cast<double>(i)));
    }
    return AudioClip::Create("Tone", 44100, 1, std::move(samples));
}

void BM_RenderOneFrame(benchmark::State& state)
{
    // Declared before the device, which takes it by reference, so it is destroyed after the
    // device.
    Engine engine(EngineSettings{(std::filesystem::temp_directory_path() / "swarmline-bench-audio").string()});
    AudioDevice device(engine, AudioDeviceSettings{AudioOutput::Loopback, {}, 44100, 2, false});
    auto clip = Tone(1.0);
    for (int i = 0; i < state.range(0); ++i)
    {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        // The clip lasts one second, about 60 frames at normal pitch, so without looping the
        // sources would run out during the timed loop.
        source->SetLoop(true);
        // Each source gets its own pitch, from 0.9 for the first to 1.21 for the 32nd.
        source->SetPitch(0.9f + 0.01f * static_cast<float>(i));
        source->Play();
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(device.Render(735)); // 1/60 s at 44.1 kHz
    }
}
// Zero sources gives the device's base cost, to subtract from the other counts.
BENCHMARK(BM_RenderOneFrame)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_ParseWav(benchmark::State& state)
{
    // Encoded once outside the loop, so only parsing is timed.
    const std::vector<std::uint8_t> image = WavFile::Encode(*Tone(1.1));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(WavFile::Parse(image, "bench.wav", "Bench"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ParseWav)->Unit(benchmark::kMicrosecond);
} // namespace
