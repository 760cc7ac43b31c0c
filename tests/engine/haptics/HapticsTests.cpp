// The haptics service: every request recorded with its kind and time, the support answer of each
// backend, and the desktop's controllers (felt exactly when one that can rumble is attached).
#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// The headless flag is what changes the backend in these tests: true with Auto ends at Recorder,
// false with default settings ends at Controllers.
EngineSettings TempEngine(bool headless = true)
{
    EngineSettings settings{(std::filesystem::temp_directory_path() / "swarmline-haptics").string()};
    settings.headless = headless;
    return settings;
}

TEST(Haptics, HeadlessRunsRecordEveryRequestWithItsKindAndTime)
{
    Engine engine(TempEngine());
    // The true in these settings is what the recorder answers for IsSupported(), and so what it
    // stores as felt. Default settings, as in the next test, answer false.
    Haptics haptics(engine, HapticsSettings{HapticsBackend::Auto, true});
    EXPECT_EQ(haptics.Backend(), HapticsBackend::Recorder);
    EXPECT_TRUE(haptics.IsSupported());

    // Steps come before the requests, so the first one is stamped frame 1. Failure and Vibrate
    // follow the second step with none between them, so both belong to frame 2.
    engine.Step(1.0f / 60.0f);
    haptics.Play(HapticTypes::SoftImpact);
    engine.Step(1.0f / 60.0f);
    haptics.Play(HapticTypes::Failure);
    haptics.Vibrate();

    const auto& requests = haptics.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].type, HapticTypes::SoftImpact);
    EXPECT_FALSE(requests[0].plainVibration);
    EXPECT_EQ(requests[0].frame, 1u);
    // The step was a float, whose 1/60 is off by about 0.9e-9, so the tolerance only just covers
    // one step. Two steps summed would be off by about 1.7e-9.
    EXPECT_NEAR(requests[0].timeSeconds, 1.0 / 60.0, 1e-9);
    EXPECT_EQ(requests[1].type, HapticTypes::Failure);
    EXPECT_EQ(requests[1].frame, 2u);
    EXPECT_TRUE(requests[2].plainVibration);
    EXPECT_TRUE(requests[2].felt);

    haptics.ClearRequests();
    EXPECT_TRUE(haptics.Requests().empty());
}

TEST(Haptics, AnUnsupportedDeviceFeelsNothingButStillRecords)
{
    Engine engine(TempEngine());
    Haptics haptics(engine);
    EXPECT_FALSE(haptics.IsSupported()) << "no haptic device is the default here";
    haptics.Play(HapticTypes::HeavyImpact);
    haptics.Vibrate();
    ASSERT_EQ(haptics.Requests().size(), 2u);
    EXPECT_FALSE(haptics.Requests()[0].felt);
    EXPECT_FALSE(haptics.Requests()[1].felt);
}

TEST(Haptics, TheDesktopFeelsRequestsExactlyWhenAControllerCanRumble)
{
    Engine engine(TempEngine(false));
    Haptics haptics(engine); // a window's backend: SDL game controllers, whether or not one is attached
    EXPECT_EQ(haptics.Backend(), HapticsBackend::Controllers);
    // Read from the machine at run time, so the test holds with or without a controller as long as
    // the answer stays the same through both requests.
    const bool supported = haptics.IsSupported(); // true only with a rumbling controller attached
    haptics.Play(HapticTypes::MediumImpact);
    haptics.Vibrate();
    ASSERT_EQ(haptics.Requests().size(), 2u);
    EXPECT_EQ(haptics.Requests()[0].felt, supported);
    EXPECT_FALSE(haptics.Requests()[0].plainVibration);
    EXPECT_EQ(haptics.Requests()[1].felt, supported);
    EXPECT_TRUE(haptics.Requests()[1].plainVibration);
}

TEST(Haptics, TheRecordKeepsTheMostRecentRequests)
{
    Engine engine(TempEngine());
    Haptics haptics(engine);
    // Ten requests more than the record can hold, and exactly the first ten are Selection.
    // Dropping the ten oldest leaves request 10, the first RigidImpact, in front; dropping the
    // newest instead would leave a Selection there.
    for (std::size_t i = 0; i < Haptics::kMaxRecorded + 10; ++i)
    {
        haptics.Play(i < 10 ? HapticTypes::Selection : HapticTypes::RigidImpact);
    }
    EXPECT_EQ(haptics.Requests().size(), Haptics::kMaxRecorded);
    EXPECT_EQ(haptics.Requests().front().type, HapticTypes::RigidImpact);
}

TEST(Haptics, KindsHaveNames)
{
    EXPECT_EQ(HapticTypeName(HapticTypes::SoftImpact), "SoftImpact");
    EXPECT_EQ(HapticTypeName(HapticTypes::Selection), "Selection");
    EXPECT_EQ(HapticTypeName(static_cast<HapticTypes>(99)), "?");
}

} // namespace
