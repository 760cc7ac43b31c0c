// The audio helper: its clip plays after the delay each time its object is enabled.
#include "AudioTestWorld.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioHelper.h"
#include "game/audio/AudioManager.h"

using namespace engine;

namespace
{

using AudioHelperTest = audiotest::AudioTestWorld;

TEST_F(AudioHelperTest, PlaysItsClipAfterTheDelayEveryTimeItsObjectIsEnabled)
{
    AudioManager* manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    manager->InitialPoolSize = 2;
    manager->Init({});

    GameObject* screen = GameObject::Create("Screen");
    // The object is switched off before the helper is added, so the clip name, delay and volume
    // are in place before the loop enables it for the first time.
    screen->SetActive(false);
    AudioHelper* helper = screen->AddComponent<AudioHelper>();
    helper->audioClipName = "Beep";
    helper->startDelay = 0.5f;
    helper->volume = 0.4f;

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE(opening);
        screen->SetActive(true);
        // 27 frames reach 0.45 s, just short of the 0.5 s delay. The next 6 frames reach 0.55 s,
        // when the 0.3 s clip is still sounding and its source is still listed.
        StepSeconds(0.45);
        EXPECT_TRUE(manager->playingSources.empty());
        StepSeconds(0.1);
        ASSERT_EQ(manager->playingSources.size(), 1u);
        AudioSource* source = manager->playingSources.front().Get();
        EXPECT_EQ(source->GetClip()->GetName(), "Beep");
        EXPECT_FLOAT_EQ(source->GetVolume(), 0.4f);
        EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
        EXPECT_FALSE(source->GetLoop());
        screen->SetActive(false);
        // This second lets the clip end and its source leave playingSources; otherwise the second
        // pass would fail its check for an empty list.
        StepSeconds(1.0);
    }
}

TEST_F(AudioHelperTest, DisabledBeforeTheDelayEndsItPlaysNothing)
{
    AudioManager* manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    manager->Init({});
    GameObject* screen = GameObject::Create("Screen");
    screen->SetActive(false);
    AudioHelper* helper = screen->AddComponent<AudioHelper>();
    helper->audioClipName = "Beep";
    helper->startDelay = 0.5f;
    screen->SetActive(true);
    StepSeconds(0.2);
    screen->SetActive(false);
    // The delay had 0.3 s left when the object went off, so a countdown that survived the
    // disabling would play within this second.
    StepSeconds(1.0);
    EXPECT_TRUE(manager->playingSources.empty());
}

} // namespace
