// Sound rendered into memory, sample-exact: gain, pitch, mixer volumes and the play state of
// sources, measured on mono output.
#include "ToneAnalysis.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
using audiotest::MeasureFrequency;
using audiotest::MeasurePeak;

namespace
{
// Sample counts in these tests are times at this rate: 441 is 10 ms, 4410 is 0.1 s and 22050 is
// half a second.
constexpr int kRate = 44100;

// Gives each test its own engine and a mono device that renders on request, so time passes only as
// far as a test asks for samples.
class AudioLoopback : public ::testing::Test
{
protected:
    AudioLoopback()
        : m_engine(EngineSettings{(std::filesystem::temp_directory_path() / "swarmline-audio-loopback").string()}),
          m_device(m_engine, AudioDeviceSettings{AudioOutput::Loopback, {}, kRate, 1, false})
    {
    }

    // Puts every source on a new object, which owns it; tests use the pointer and don't delete it.
    AudioSource* NewSource(const std::shared_ptr<AudioClip>& clip)
    {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }

    // The order of these two members matters: the device is constructed from the engine, so the
    // engine must be declared first, and it is then also destroyed last.
    Engine m_engine;
    AudioDevice m_device;
};

TEST_F(AudioLoopback, RendersMonoIntoMemory)
{
    EXPECT_EQ(m_device.Output(), AudioOutput::Loopback);
    EXPECT_EQ(m_device.Channels(), 1);
    // With one channel a frame is one sample, so the size equals the number asked for.
    EXPECT_EQ(m_device.Render(1000).size(), 1000u);
}

// One row of the table below: four settings, then the frequency and peak they must give. Silence
// is written as 0 Hz with peak 0.
struct GainPitchCase
{
    float pitch;
    float volume;
    float sfxDecibels;
    float masterDecibels;
    double expectedHz;
    float expectedPeak;
};

TEST_F(AudioLoopback, GainAndPitchReachTheOutputExactly)
{
    // -6.0206 dB is a factor of 0.5, so the fifth row expects 0.8 × 0.5 × 0.5 = 0.2. At -80 dB the
    // factor is 0.0001, which lies within the peak tolerance of 0.002 around zero.
    const GainPitchCase cases[] = {
        {1.0f, 1.0f, 0.0f, 0.0f, 440.0, 1.0f},         // unity
        {1.5f, 0.5f, 0.0f, 0.0f, 660.0, 0.5f},         // a fifth up at half gain
        {0.5f, 1.0f, 0.0f, 0.0f, 220.0, 1.0f},         // an octave down
        {1.0f, 1.0f, -6.0206f, 0.0f, 440.0, 0.5f},     // the group at −6 dB
        {1.0f, 0.8f, -6.0206f, -6.0206f, 440.0, 0.2f}, // volume × group × master
        {1.0f, 1.0f, 0.0f, -80.0f, 0.0, 0.0f},         // muted master
    };
    AudioMixer mixer("Mixer");
    auto sfx = mixer.AddGroup("SFX");
    // Exposing gives a group's volume a name, and SetFloat below reaches the group by that name.
    mixer.ExposeVolume("sfxVol", sfx);
    mixer.ExposeVolume("masterVol", mixer.Master());
    auto tone = audiotest::SineClip("Tone440", 440.0, 1.0);
    for (const GainPitchCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " volume " << c.volume << " sfx " << c.sfxDecibels
                                          << " dB master " << c.masterDecibels << " dB");
        mixer.SetFloat("sfxVol", c.sfxDecibels);
        mixer.SetFloat("masterVol", c.masterDecibels);
        AudioSource* source = NewSource(tone);
        source->SetOutputAudioMixerGroup(sfx);
        source->SetPitch(c.pitch);
        source->SetVolume(c.volume);
        source->Play();
        // Even at pitch 1.5 this uses 0.3 s of the one-second tone, so no case runs into the end
        // of the clip.
        const std::vector<float> out = m_device.Render(8820); // 0.2 s
        // Measuring from sample 441 leaves out the first 10 ms, where the gain may still be
        // settling.
        EXPECT_NEAR(MeasureFrequency(out, kRate, 441, out.size()), c.expectedHz, 0.5);
        EXPECT_NEAR(MeasurePeak(out, 441, out.size()), c.expectedPeak, 0.002);
        // Each case makes a new source, so the old one must stop or its tone would be mixed into
        // the next measurement.
        source->Stop();
    }
}

TEST_F(AudioLoopback, MixerAndVolumeChangesApplyWhilePlaying)
{
    AudioMixer mixer("Mixer");
    auto music = mixer.AddGroup("Music");
    mixer.ExposeVolume("musicVol", music);
    AudioSource* source = NewSource(audiotest::SineClip("Tone", 440.0, 1.0));
    source->SetOutputAudioMixerGroup(music);
    source->SetLoop(true);
    source->Play();
    std::vector<float> out = m_device.Render(4410);
    EXPECT_NEAR(MeasurePeak(out, 441, out.size()), 1.0f, 0.002);

    ASSERT_TRUE(mixer.SetFloat("musicVol", -6.0206f));
    m_device.Render(441); // let the gain settle
    out = m_device.Render(4410);
    // Measured from sample 0, as the 441 samples rendered and dropped before it already cover the
    // change.
    EXPECT_NEAR(MeasurePeak(out, 0, out.size()), 0.5f, 0.002);

    source->SetVolume(0.5f);
    m_device.Render(441);
    out = m_device.Render(4410);
    // Source volume and group gain multiply: 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(MeasurePeak(out, 0, out.size()), 0.25f, 0.002);
}

TEST_F(AudioLoopback, PlayPauseStopAndTimeFollowTheRenderedSound)
{
    AudioSource* source = NewSource(audiotest::SineClip("Short", 440.0, 0.1));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    m_device.Render(2205); // 0.05 s
    EXPECT_NEAR(source->GetTime(), 0.05f, 0.001f);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // A paused source must give exact silence, and the time checked next shows that rendering
    // doesn't advance it.
    EXPECT_EQ(MeasurePeak(m_device.Render(2205), 0, 2205), 0.0f);
    EXPECT_NEAR(source->GetTime(), 0.05f, 0.001f);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // The remaining half of the clip is 2205 samples; the extra 100 carry rendering past its end.
    m_device.Render(2205 + 100);
    EXPECT_FALSE(source->IsPlaying()) << "a one-shot ends with its clip";
    // The position returns to zero when the clip ends by itself, just as it does after Stop below.
    EXPECT_EQ(source->GetTime(), 0.0f);

    source->SetLoop(true);
    source->Play();
    // Three clip lengths, so a source that ignored the loop setting would have ended long before.
    m_device.Render(4410 * 3);
    EXPECT_TRUE(source->IsPlaying()) << "a looping source keeps playing";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0f);
}

TEST_F(AudioLoopback, PlayRestartsFromTheBeginningAndSetTimeMovesTheStart)
{
    AudioSource* source = NewSource(audiotest::SineClip("Tone", 440.0, 1.0));
    source->Play();
    m_device.Render(22050);
    source->Play();
    // Half a second was rendered before the second Play, so a source that merely continued would
    // read 0.5 here.
    EXPECT_LT(source->GetTime(), 0.001f);

    source->Stop();
    // Set while stopped, so it is the next Play that has to take up the position.
    source->SetTime(0.75f);
    source->Play();
    EXPECT_NEAR(source->GetTime(), 0.75f, 0.001f);
    // From 0.75 s another half second passes the end of the one-second clip. A start from zero
    // would leave the source playing at 0.5 s.
    m_device.Render(22050);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioLoopback, DisablingTheObjectStopsTheSound)
{
    AudioSource* source = NewSource(audiotest::SineClip("Tone", 440.0, 1.0));
    source->Play();
    // Deactivates the whole object, not the component, and the source has to follow.
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioLoopback, ChangingTheClipStopsTheOldOne)
{
    auto low = audiotest::SineClip("Low", 220.0, 1.0);
    auto high = audiotest::SineClip("High", 880.0, 1.0);
    AudioSource* source = NewSource(low);
    source->Play();
    m_device.Render(441);
    source->SetClip(high);
    // Changing the clip stops playback without starting the new clip, which is why Play is called
    // again.
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    const std::vector<float> out = m_device.Render(8820);
    // Hearing 220 Hz here would mean the source still played the first clip.
    EXPECT_NEAR(MeasureFrequency(out, kRate, 441, out.size()), 880.0, 0.5);
}

TEST_F(AudioLoopback, StereoClipsPlayOnAMonoOutput)
{
    auto mono = audiotest::SineClip("Tone", 440.0, 0.5);
    std::vector<std::int16_t> frames;
    // Builds interleaved frames, tone on the left and silence on the right. The value count
    // doubles while the duration stays at 0.5 s, because two values make one frame.
    for (std::int16_t s : mono->GetSamples())
    {
        frames.push_back(s); // left
        frames.push_back(0); // right
    }
    AudioSource* source = NewSource(AudioClip::Create("Stereo", kRate, 2, std::move(frames)));
    source->Play();
    const std::vector<float> out = m_device.Render(4410);
    // Frames taken for single samples would play at half speed, with the tone at 220 Hz.
    EXPECT_NEAR(MeasureFrequency(out, kRate, 441, out.size()), 440.0, 0.5);
    // Only a lower bound, so the test doesn't depend on how strongly one channel is weighted in
    // the mono mix.
    EXPECT_GT(MeasurePeak(out, 441, out.size()), 0.25f) << "a channel of a stereo clip reaches the mono output";
    // Time counts frames, not values: 4410 frames are 0.1 s for a stereo clip too.
    EXPECT_NEAR(source->GetTime(), 0.1f, 0.001f);
}

} // namespace
