// The game's clips as checked in: every name the game plays is there, each is a short 16-bit
// 44.1 kHz mono WAV that never clips, and each file is exactly what the synthesiser makes, so
// `audio-synth assets/audio` remakes them byte for byte.
#include "engine/audio/AudioAssets.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tools/audio-synth/ClipRecipes.h"
#include "tools/audio-synth/SynthKit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// The path is built from a compile-time macro, so the tests find the checked-in files whatever the
// working directory is.
const std::string kAssets = std::string(SWARMLINE_SOURCE_DIR) + "/assets";

// A clip name with the shortest and longest length accepted for it; both limits are inclusive.
struct GameClip
{
    const char* name;
    float minSeconds;
    float maxSeconds;
};

// Clicks about 50 ms, chimes and bursts up to about 0.6 s, cheers about a second.
const GameClip kGameClips[] = {
    {"UIClick", 0.03f, 0.08f},       {"UIError", 0.15f, 0.4f},    {"ChaChing", 0.3f, 0.7f},
    {"LetterPickup", 0.1f, 0.4f},    {"Thud", 0.08f, 0.3f},       {"Thud3", 0.08f, 0.3f},
    {"WordComplete", 0.3f, 0.7f},    {"GemPickup", 0.15f, 0.6f},  {"GemExplode", 0.2f, 0.6f},
    {"ConfettiExplode", 0.3f, 0.7f}, {"Cheer", 0.8f, 1.3f},       {"Collect", 0.3f, 0.6f},
    {"cheer", 0.7f, 1.2f},           {"BlockStop2", 0.05f, 0.2f},
};

TEST(GameClips, EveryClipTheGamePlaysInstallsAsAShortCleanMonoSound)
{
    Engine engine(EngineSettings{(std::filesystem::temp_directory_path() / "swarmline-game-clips").string()});
    LogCapture log;
    // The count must match the table exactly, so a clip added to the assets also needs a row here
    // with its length range.
    EXPECT_EQ(InstallAudioClips(kAssets), static_cast<int>(std::size(kGameClips)));
    EXPECT_TRUE(log.Entries().empty());
    for (const GameClip& expected : kGameClips)
    {
        SCOPED_TRACE(expected.name);
        auto clip = Resources::Load<AudioClip>(std::string("Audio/") + expected.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->GetFrequency(), 44100);
        EXPECT_EQ(clip->GetChannels(), 1);
        EXPECT_GE(clip->GetLength(), expected.minSeconds);
        EXPECT_LE(clip->GetLength(), expected.maxSeconds);
        const auto& s = clip->GetSamples();
        const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        // Samples run from -32768 to 32767, so these limits keep the peaks several hundred steps
        // away from full scale. The loudness check further down needs a positive peak above about
        // a quarter of it.
        EXPECT_GT(*lo, -32000) << "no clipping";
        EXPECT_LT(*hi, 32000) << "no clipping";
        EXPECT_GT(*hi, 8000) << "not silent";
        // The limit applies to both ends together: a first sample of 120 and a last one of -90 add
        // up to 210 and fail.
        EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 200) << "starts and ends quietly (no click)";
    }
}

TEST(GameClips, TheCheckedInFilesAreWhatTheSynthesiserMakes)
{
    const auto clips = synth::SynthesiseAllClips();
    EXPECT_EQ(clips.size(), std::size(kGameClips));
    for (const synth::SynthClip& clip : clips)
    {
        SCOPED_TRACE(clip.name);
        const AudioClip pcm(clip.name, synth::kSampleRate, 1, clip.samples);
        // "Cheer" and "cheer" are two files whose names differ only in case, so a file system that
        // ignores case cannot hold both.
        auto onDisk = FileSystem::ReadAll(kAssets + "/audio/" + clip.name + ".wav");
        ASSERT_TRUE(onDisk) << "missing; run audio-synth assets/audio";
        // The comparison covers the encoded file with its header, not just the samples. Comparing
        // inside EXPECT_TRUE keeps a failure from printing both files' bytes.
        EXPECT_TRUE(*onDisk == WavFile::Encode(pcm)) << "differs from its recipe; run audio-synth assets/audio";
    }
}

TEST(GameClips, DifferentNamesSoundDifferent)
{
    const auto clips = synth::SynthesiseAllClips();
    for (std::size_t i = 0; i < clips.size(); ++i)
    {
        // Starting at i + 1 compares each pair once and never a clip with itself; 14 clips make 91
        // pairs.
        for (std::size_t j = i + 1; j < clips.size(); ++j)
        {
            // Only identical sample data fails, so two clips that differ in length or in a single
            // sample pass.
            EXPECT_NE(clips[i].samples, clips[j].samples) << clips[i].name << " and " << clips[j].name;
        }
    }
}

} // namespace
