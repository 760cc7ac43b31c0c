// Mixer groups and exposed parameters: decibels to gain, the chain of groups, unknown names.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Gain follows 10^(dB/20) between two cut-offs: -20 dB gives 10^-1 = 0.1, while -80 dB and below
// give exactly 0 and +20 dB and above stay at 10. The -79.9 dB case sits just above the floor,
// where the gain is still about 1.0116e-4, and NaN must come out as silence.
TEST(AudioMixer, DecibelsConvertToLinearGain)
{
    const struct
    {
        float decibels;
        float gain;
    } cases[] = {{0.0f, 1.0f},    {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},
                 {-200.0f, 0.0f}, {20.0f, 10.0f},   {40.0f, 10.0f}, {NAN, 0.0f}};
    for (const auto& c : cases)
    {
        // The tolerance is 0.1 % of the expected gain plus a small constant, because a purely
        // relative one would shrink to nothing for the silent cases.
        EXPECT_NEAR(DecibelsToLinear(c.decibels), c.gain, c.gain * 1e-3f + 1e-7f) << c.decibels << " dB";
    }
}

TEST(AudioMixer, ExposedParametersSetGroupsAndGroupsMultiplyDownTheChain)
{
    AudioMixer mixer("Mixer");
    auto music = mixer.AddGroup("Music");
    auto sfx = mixer.AddGroup("SFX");
    mixer.ExposeVolume("masterVol", mixer.Master());
    mixer.ExposeVolume("musicVol", music);
    mixer.ExposeVolume("sfxVol", sfx);
    EXPECT_EQ(mixer.FindGroup("SFX"), sfx);
    EXPECT_EQ(sfx->GetParent(), mixer.Master());

    EXPECT_TRUE(mixer.SetFloat("musicVol", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("masterVol", -6.0206f));
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("musicVol", value));
    EXPECT_FLOAT_EQ(value, -6.0206f);
    // Music has its own 0.5 times the master's 0.5, so 0.25; SFX is still at its starting gain of
    // 1 and shows the master's 0.5 alone.
    EXPECT_NEAR(music->EffectiveGain(), 0.25f, 1e-4f);
    EXPECT_NEAR(sfx->EffectiveGain(), 0.5f, 1e-4f);

    mixer.SetFloat("masterVol", -80.0f);
    EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
    mixer.SetFloat("sfxVol", 500.0f);
    mixer.GetFloat("sfxVol", value);
    EXPECT_EQ(value, kMaxDecibels) << "volumes are clamped to the mixer's range";
}

TEST(AudioMixer, UnknownParametersAreRefusedByName)
{
    AudioMixer mixer("Mixer");
    LogCapture log;
    // Preset to a recognisable value to show that a refused read leaves the output argument alone.
    float value = 3.0f;
    EXPECT_FALSE(mixer.SetFloat("nope", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("nope", value));
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'nope'"));
}

} // namespace
