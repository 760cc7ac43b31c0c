// The vibration manager: the stored switch and the settings event, the game's two subscribed
// moments (connected as the runtime connects them), devices without haptics, and the launch and landing thresholds.
#include "AudioTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/app/VibrationMoments.h"
#include "game/audio/VibrationManager.h"
#include "game/crowd/IncrementalManager.h"
#include "game/session/GameManager.h"
#include "game/ui/shell/UISettingsMenu.h"

using namespace engine;

namespace
{

// Fixture for the vibration tests. The haptics device records requests instead of performing them,
// so a test drives the manager through events or direct calls and then compares Recorded() with
// the kinds it expects, in order.
class VibrationTest : public audiotest::AudioTestWorld
{
protected:
    // Support is passed down to the base constructor, which creates the haptics device with it, so
    // a test body cannot change it later.
    explicit VibrationTest(bool supported = true) : AudioTestWorld(supported) {}

    VibrationManager* StartManager()
    {
        // Connects the game-start and upgrade events, which the tests raise without calling the
        // manager themselves.
        FollowVibrationMoments(); // as the runtime does
        VibrationManager* manager = GameObject::Create("VibrationManager")->AddComponent<VibrationManager>();
        manager->Init([this] { ++m_callbacks; });
        return manager;
    }
    /// The kinds recorded so far ("Vibrate" for the plain vibration), oldest first.
    std::vector<std::string> Recorded() const
    {
        std::vector<std::string> kinds;
        for (const HapticRequest& r : m_haptics.Requests())
        {
            // The plain vibration is told by its flag, so the flag is looked at before the type.
            kinds.emplace_back(r.plainVibration ? "Vibrate" : std::string(HapticTypeName(r.type)));
        }
        return kinds;
    }

    int m_callbacks = 0;
};

// GoogleTest builds a fixture through its default constructor, so a device without haptics needs
// its own class to pass false.
class VibrationUnsupported : public VibrationTest
{
protected:
    VibrationUnsupported() : VibrationTest(false) {}
};

using Kinds = std::vector<std::string>;

TEST_F(VibrationTest, GameStartAndUpgradesGiveAMediumImpact)
{
    VibrationManager* manager = StartManager();
    EXPECT_EQ(m_callbacks, 1);
    EXPECT_TRUE(manager->m_CanVibrate);
    GameManager::onGameStart.Raise();
    IncrementalManager::onUpgradeType.Raise(UpgradeType::RocketCapacity);
    manager->HapticVibrate(HapticTypes::SoftImpact, true);
    manager->Vibrate();
    EXPECT_EQ(Recorded(), (Kinds{"MediumImpact", "MediumImpact", "SoftImpact", "Vibrate"}));
    EXPECT_TRUE(manager->m_HapticsInit);
    EXPECT_TRUE(manager->m_HapticSupported);
}

TEST_F(VibrationTest, SwitchedOffNothingComesUntilItIsSwitchedOnAgain)
{
    // The stored switch is inverted: 1 means no vibration, so m_CanVibrate is false after
    // start-up. The event raised further down has the opposite sense, where true allows vibration.
    PlayerPrefs::SetInt("NoVibrateToggle", 1);
    VibrationManager* manager = StartManager();
    EXPECT_FALSE(manager->m_CanVibrate);
    GameManager::onGameStart.Raise();
    manager->Vibrate();
    EXPECT_TRUE(Recorded().empty());

    UISettingsMenu::EventOnVibrationChange.Raise(true);
    manager->HapticVibrate(HapticTypes::Success);
    UISettingsMenu::EventOnVibrationChange.Raise(false);
    manager->HapticVibrate(HapticTypes::Failure);
    manager->Vibrate();
    IncrementalManager::onUpgradeType.Raise(UpgradeType::Earnings);
    UISettingsMenu::EventOnVibrationChange.Raise(true);
    manager->Vibrate();
    // Failure, the plain vibration and the upgrade came while the switch was off. They are dropped
    // and not saved up, so nothing but the new vibration follows once it is on again.
    EXPECT_EQ(Recorded(), (Kinds{"Success", "Vibrate"}));
}

TEST_F(VibrationUnsupported, HapticsDoNothingWhilePlainVibrationsStillWork)
{
    VibrationManager* manager = StartManager();
    manager->HapticVibrate(HapticTypes::HeavyImpact);
    GameManager::onGameStart.Raise();
    manager->Vibrate();
    EXPECT_TRUE(manager->m_HapticsInit);
    // Being initialised and being supported are separate states: here the first is true while
    // impacts are still left out.
    EXPECT_FALSE(manager->m_HapticSupported);
    EXPECT_EQ(Recorded(), (Kinds{"Vibrate"}));
}

TEST_F(VibrationTest, LaunchAndLandingPickTheImpactByThreshold)
{
    VibrationManager* manager = StartManager();
    const struct
    {
        float force;
        const char* kind;
    } launches[] = {{0.0f, "LightImpact"},  {2.9f, "LightImpact"}, {3.0f, "MediumImpact"},
                    {6.9f, "MediumImpact"}, {7.0f, "HeavyImpact"}, {10.0f, "HeavyImpact"}};
    for (const auto& l : launches)
    {
        m_haptics.ClearRequests();
        // With 10 as the last argument, the edges belong to the stronger impact: 2.9 is light, 3.0
        // medium, 6.9 still medium and 7.0 heavy.
        manager->PlayerController_onLaunched(l.force, 0.0f, 10.0f);
        EXPECT_EQ(Recorded(), Kinds{l.kind}) << "force " << l.force << " of 10";
    }
    const struct
    {
        float airtime;
        const char* kind;
    } landings[] = {{0.0f, "MediumImpact"}, {1.24f, "MediumImpact"}, {1.25f, "HeavyImpact"},
                    {1.99f, "HeavyImpact"}, {2.0f, "Vibrate"},       {5.0f, "Vibrate"}};
    for (const auto& l : landings)
    {
        // Clearing first leaves just this landing's request, so the one-element comparison also
        // fails if a landing gives two.
        m_haptics.ClearRequests();
        // The lower edges count here too: 1.24 is medium and 1.25 heavy, and from 2.0 on the plain
        // vibration replaces the impact instead of joining it.
        manager->PlayerController_onLand(l.airtime);
        EXPECT_EQ(Recorded(), Kinds{l.kind}) << "airtime " << l.airtime;
    }
}

} // namespace
