// The device service: which output it opens, the one line it logs when there is no sound
// device, sound clocked by the frames when rendering into memory, and sources outliving it.
#include "ToneAnalysis.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace
{
// Gives the tests here one common data folder and leaves the other engine settings at their
// defaults.
EngineSettings TempEngine()
{
    return EngineSettings{(std::filesystem::temp_directory_path() / "swarmline-audio-device").string()};
}

TEST(AudioDevice, HeadlessRunsRenderIntoMemoryClockedByTheFrames)
{
    Engine engine(TempEngine());
    LogCapture log;
    // Declared after the engine it refers to, and therefore destroyed before it.
    AudioDevice device(engine);
    EXPECT_EQ(device.Output(), AudioOutput::Loopback);
    EXPECT_TRUE(log.Entries().empty()) << "a headless run is silent by design: nothing to report";

    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(audiotest::SineClip("Beep", 440.0, 0.1));
    source->Play();
    for (int frame = 0; frame < 5; ++frame) // 5/60 s = 0.083 s of a 0.1 s clip
    {
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 5.0f / 60.0f, 0.001f);
    // Two more steps bring the total to 7/60 s, about 0.117 s, which is past the end of the 0.1 s
    // clip.
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(source->IsPlaying()) << "the clip ends after 0.1 s of frames, whatever the wall clock says";
}

TEST(AudioDevice, NoSoundDeviceFallsBackToMemoryWithOneInformationLine)
{
    Engine engine(TempEngine());
    // Capturing starts before the device is made, because the line checked below may be logged
    // while it opens.
    LogCapture log;
    // Asks for a real output under a name that no machine should have, which forces the failure on
    // computers with and without sound hardware.
    AudioDevice device(engine, AudioDeviceSettings{AudioOutput::Device, "swarmline-no-such-device"});
    EXPECT_EQ(device.Output(), AudioOutput::Loopback);

    for (int i = 0; i < 3; ++i)
    {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(audiotest::SineClip("Beep", 440.0, 0.05));
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "sources still play, silently";
        engine.Step(1.0f / 60.0f);
    }
    // Has to be an assertion, since the lines below index the first entry.
    ASSERT_EQ(log.Entries().size(), 1u) << "one line for the whole run, never one per sound";
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_NE(log.Entries()[0].text.find("no sound device"), std::string::npos) << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[0].text.find("swarmline-no-such-device"), std::string::npos);
}

TEST(AudioDevice, WithoutTheServiceSourcesStaySilentAndSayItOnceUntilItStarts)
{
    Engine engine(TempEngine());
    LogCapture log;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 2; ++i)
    {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(audiotest::SineClip("Beep", 440.0, 0.05));
        // Set while no device exists; the frequency measured at the end shows that the source kept
        // it.
        source->SetPitch(1.5f);
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
        sources.push_back(source);
    }
    // Two sources tried to play, yet the text may appear once.
    EXPECT_EQ(log.Count(LogLevel::Info, "no audio device service"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

    AudioDevice device(engine, AudioDeviceSettings{AudioOutput::Loopback, {}, 44100, 1, false});
    // The earlier Play isn't carried over to the new service, so the source has to be started
    // again.
    sources[0]->Play();
    ASSERT_TRUE(sources[0]->IsPlaying()) << "a source made before the service starts plays once it runs";
    const std::vector<float> out = device.Render(1764);
    // 440 Hz at pitch 1.5 gives 660 Hz. Measuring begins at sample 100 to leave out the very start
    // of the sound.
    EXPECT_NEAR(audiotest::MeasureFrequency(out, 44100, 100, out.size()), 660.0, 1.0) << "with its settings";
}

TEST(AudioDevice, SourcesAndClipsMayOutliveTheService)
{
    Engine engine(TempEngine());
    // Held by pointer so that it can be destroyed in the middle of the test while the source and
    // the clip live on.
    auto device = std::make_unique<AudioDevice>(engine);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto clip = audiotest::SineClip("Beep", 440.0, 1.0);
    source->SetClip(clip);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    device.reset();
    // Losing the device ends playback, so the source must not go on reporting a sound that nothing
    // renders.
    EXPECT_FALSE(source->IsPlaying());
    source->Play(); // harmless, silent
    // A frame after the device is gone must run without reaching for it.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioDevice, ADestroyedClipFreesItsUploadAndANewOneStillPlays)
{
    Engine engine(TempEngine());
    AudioDevice device(engine, AudioDeviceSettings{AudioOutput::Loopback, {}, 44100, 1, false});
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    for (int i = 0; i < 3; ++i)
    {
        // The source holds the only reference to its clip, so replacing it releases the previous
        // one. The tones are 300, 400 and 500 Hz.
        source->SetClip(audiotest::SineClip("Tone", 300.0 + 100.0 * i, 0.5)); // the last clip dies here
        source->Play();
        const std::vector<float> out = device.Render(4410);
        // The frequency identifies the clip: sound data left from the previous round would measure
        // 100 Hz too low. The first 441 samples, 10 ms, are skipped.
        EXPECT_NEAR(audiotest::MeasureFrequency(out, 44100, 441, out.size()), 300.0 + 100.0 * i, 0.5);
    }
    // Taking the clip away also stops the source, though 0.1 s of a 0.5 s clip has been rendered.
    source->SetClip(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
