// The audio manager: start-up, the source pool, delayed and faded sounds, the frequent-effect
// source, stopping everything (twice), missing clips, stored volumes and mute, play lists, pause.
#include "AudioTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/framework/UISplashScreen.h"

#include <algorithm>
#include <functional>

using namespace engine;

namespace
{

// Fixture for the manager tests, which begin with StartManager and then move time on with
// StepSeconds. Steps are whole frames of 1/60 s, so the timing checks sit a few frames before and
// after an expected moment instead of exactly on it: a return due at 0.5 s is tested at 0.45 s and
// 0.55 s. InPool and Param read the manager's pool and mixer without changing them.
class AudioManagerTest : public audiotest::AudioTestWorld
{
protected:
    /// A manager on its own object, initialised with a pool of `poolSize` sources.
    AudioManager* StartManager(int poolSize = 3)
    {
        GameObject* object = GameObject::Create("AudioManager");
        // Keeps the manager's object across scene loads; the mute test loads a scene twice and
        // goes on using the same pointer.
        GameObject::DontDestroyOnLoad(object);
        AudioManager* manager = object->AddComponent<AudioManager>();
        manager->InitialPoolSize = poolSize;
        // The callback counts into the fixture. The first test reads the count straight after this
        // call, without stepping a frame, so Init has to report back before it returns.
        manager->Init([this] { ++m_callbacks; });
        return manager;
    }

    static bool InPool(AudioManager* manager, AudioSource* source)
    {
        // Sources are matched by address, so a pooled source with the same settings does not count
        // as the one asked for.
        return std::any_of(manager->audioSourcePool.begin(), manager->audioSourcePool.end(),
                           [source](const Ref<AudioSource>& r) { return r.Get() == source; });
    }

    static float Param(AudioManager* manager, const char* name)
    {
        // The start value is one that no test expects, so a failed read that leaves it untouched
        // cannot pass for a real level. The check below is an EXPECT because ASSERT cannot be used
        // in a function that returns a value.
        float value = 12345.0f;
        EXPECT_TRUE(manager->masterMixer->GetFloat(name, value)) << name;
        return value;
    }

    int m_callbacks = 0;
};

TEST_F(AudioManagerTest, InitBuildsThePoolCachesTheClipsAndReportsBackOnce)
{
    AudioManager* manager = StartManager(4);
    EXPECT_EQ(m_callbacks, 1);
    EXPECT_EQ(manager->audioSourcePool.size(), 4u);
    // AudioTestWorld registers six clips, with "Cheer" and "cheer" counted separately. Adding a
    // clip to that constructor changes this number.
    EXPECT_EQ(manager->soundCache.size(), 6u);
    EXPECT_TRUE(manager->soundCache.at("BlockStop2"));
    ASSERT_TRUE(manager->frequentFXSource);
    EXPECT_EQ(manager->frequentFXSource->GetOutputAudioMixerGroup(), manager->soundEffectsGroup);
    const auto& pending = UISplashScreen::singletonList();
    EXPECT_TRUE(std::none_of(pending.begin(), pending.end(),
                             [manager](const Ref<GameObject>& r) { return r.Get() == &manager->GetGameObject(); }))
        << "the manager unregisters from the splash screen";
}

TEST_F(AudioManagerTest, AOneShotComesBackToThePoolHalfASecondAfterItEndsAndIsReused)
{
    AudioManager* manager = StartManager(3);
    AudioSource* source = manager->PlayAudioClip("Beep", 0.7f, 1.2f);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.7f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.2f);
    EXPECT_EQ(source->GetOutputAudioMixerGroup(), manager->soundEffectsGroup);
    EXPECT_EQ(manager->audioSourcePool.size(), 2u);
    EXPECT_EQ(manager->playingSources.size(), 1u);

    StepSeconds(0.45); // the 0.3 s clip has ended; the next check is at 0.5 s
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(InPool(manager, source));
    StepSeconds(0.1);
    EXPECT_TRUE(InPool(manager, source));
    EXPECT_TRUE(manager->playingSources.empty());
    // A returned source has dropped its clip, and its pitch has gone from 1.2 back to 1, so the
    // next borrower does not inherit them.
    EXPECT_EQ(source->GetClip(), nullptr);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);

    // Two other idle sources are in the pool, so getting this one back shows that sources are
    // returned to and lent from the same end.
    EXPECT_EQ(manager->PlayAudioClip("Boop"), source) << "the last pooled source is lent out first";
}

TEST_F(AudioManagerTest, ADelayedSoundStartsLateAndReturnsHalfASecondAfterStarting)
{
    AudioManager* manager = StartManager(2);
    // The last argument is the 2 s delay; the ones before it are spelled out because C++ lets
    // defaults be left off only from the end. The sound starts at 2.0 s, ends at 2.3 s and its
    // source is back at 2.5 s.
    AudioSource* source = manager->PlayAudioClip("Beep", 1.0f, 1.0f, false, false, Ease::Linear, 2.0f);
    ASSERT_NE(source, nullptr);
    StepSeconds(1.95);
    EXPECT_FALSE(source->IsPlaying());
    StepSeconds(0.1);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.4); // 2.45 s: ended at 2.3 s, checked again at 2.5 s
    EXPECT_FALSE(InPool(manager, source));
    StepSeconds(0.1);
    EXPECT_TRUE(InPool(manager, source));
}

TEST_F(AudioManagerTest, AnEmptyPoolLendsANewSourceThatJoinsThePoolWhenDone)
{
    AudioManager* manager = StartManager(0);
    AudioSource* first = manager->PlayAudioClip("Beep");
    AudioSource* second = manager->PlayAudioClip("Boop", 1.0f, 1.0f, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Looping sounds are kept in their own list, so playingSources holds just the one-shot here.
    EXPECT_EQ(manager->playingSources.size(), 1u);
    EXPECT_EQ(manager->loopingSources.size(), 1u);
    // 0.6 s takes the one-shot past its half-second check. The looping sound uses a clip of the
    // same length but must still hold its source.
    StepSeconds(0.6);
    EXPECT_TRUE(InPool(manager, first));
    EXPECT_TRUE(second->IsPlaying()) << "a looping sound keeps its source";

    bool stopped = false;
    manager->StopAllAudio([&] { stopped = true; });
    // 1.3 s is just longer than the 1.25 s that StopAllAudio takes before it calls back.
    StepSeconds(1.3);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(InPool(manager, second)) << "the new source is stopped and pooled like the others";
    EXPECT_TRUE(manager->loopingSources.empty());
}

TEST_F(AudioManagerTest, AMissingClipPlaysNothingAndIsLookedUpOnlyOnce)
{
    AudioManager* manager = StartManager(2);
    LogCapture log;
    EXPECT_EQ(manager->PlayAudioClip("NoSuchClip"), nullptr);
    // A miss is stored as a key with a null clip. The key is asserted first because at() throws
    // when it is absent.
    ASSERT_TRUE(manager->soundCache.count("NoSuchClip"));
    EXPECT_EQ(manager->soundCache.at("NoSuchClip"), nullptr);
    AddClip("NoSuchClip", 500.0, 0.2); // appears later: the cached miss stands
    EXPECT_EQ(manager->PlayAudioClip("NoSuchClip"), nullptr);
    manager->PlayFrequentFXClip("NoSuchClip");
    EXPECT_FALSE(manager->frequentFXSource->IsPlaying());
    EXPECT_EQ(manager->audioSourcePool.size(), 2u) << "no source is lent for a missing clip";
    EXPECT_TRUE(log.Entries().empty()) << "a missing clip is not reported";

    // This clip is registered after Init filled the cache but before anything asked for it, so no
    // stored miss stands in its way.
    AddClip("LateButFine", 500.0, 0.2);
    EXPECT_NE(manager->PlayAudioClip("LateButFine"), nullptr) << "a name not cached yet is loaded on first use";
}

TEST_F(AudioManagerTest, ClipNamesAreComparedExactly)
{
    AudioManager* manager = StartManager(1);
    auto upper = manager->GetAudioClip("Cheer");
    auto lower = manager->GetAudioClip("cheer");
    ASSERT_TRUE(upper && lower);
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper->GetName(), "Cheer");
    EXPECT_EQ(lower->GetName(), "cheer");
    // No clip has this spelling. A lookup that ignored case would find one of the other two and
    // fail here.
    EXPECT_EQ(manager->GetAudioClip("CHEER"), nullptr);
}

TEST_F(AudioManagerTest, FrequentEffectsShareOneVoiceAndRestartFromTheBeginning)
{
    AudioManager* manager = StartManager(3);
    // The repeated calls must stay on the one dedicated source: below, the pool still has its
    // three sources and playingSources is empty.
    for (int i = 0; i < 10; ++i) // ten arrivals in one frame
    {
        manager->PlayFrequentFXClip("BlockStop2");
    }
    AudioSource* fx = manager->frequentFXSource.Get();
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->GetClip()->GetName(), "BlockStop2");
    EXPECT_TRUE(manager->playingSources.empty());
    EXPECT_EQ(manager->audioSourcePool.size(), 3u);
    StepSeconds(0.05);
    // The tolerance of 0.002 s is much smaller than a frame (about 0.0167 s), so a sound that
    // started one frame late would fail.
    EXPECT_NEAR(fx->GetTime(), 0.05f, 0.002f) << "one sound, started once, from the start";

    manager->PlayFrequentFXClip("Beep", 0.5f, 1.1f);
    EXPECT_EQ(fx->GetClip()->GetName(), "Beep");
    // No frame has been stepped since the call, so any larger time would be left over from the
    // effect before.
    EXPECT_LT(fx->GetTime(), 0.001f) << "a new effect cuts the last one off";
    EXPECT_FLOAT_EQ(fx->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(fx->GetPitch(), 1.1f);
}

TEST_F(AudioManagerTest, ASecondStopWhileOneIsUnderWayCallsBackAtOnce)
{
    AudioManager* manager = StartManager(3);
    AudioSource* loop = manager->PlayAudioClip("Beep", 0.8f, 1.0f, true);
    // One looping and one single sound make the stop cover both lists. The 2 s clip cannot end by
    // itself in the 0.3 s before it is checked, so its silence there comes from the stop.
    AudioSource* shot = manager->PlayAudioClip("Long", 0.6f);
    int first = 0, second = 0;
    manager->StopAllAudio([&] { ++first; });
    EXPECT_TRUE(manager->isBusyStoppingAudioSources);
    manager->StopAllAudio([&] { ++second; });
    // The second callback runs inside the call itself, while the sounds are still fading. It
    // therefore does not tell its caller that everything is silent.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);

    StepSeconds(0.1);
    EXPECT_GT(loop->GetVolume(), 0.0f);
    EXPECT_LT(loop->GetVolume(), 0.8f) << "fading out";
    StepSeconds(0.2);
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(shot->IsPlaying());
    StepSeconds(0.9); // 1.2 s
    EXPECT_EQ(first, 0);
    // The sources are back in the pool at 1.2 s while the first callback is still waiting for 1.25
    // s, so by the time it runs they can be lent again.
    EXPECT_TRUE(InPool(manager, loop));
    EXPECT_TRUE(InPool(manager, shot));
    StepSeconds(0.1); // 1.3 s
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(manager->isBusyStoppingAudioSources);

    int third = 0;
    manager->StopAllAudio([&] { ++third; });
    EXPECT_EQ(third, 0) << "once the first stop is over, a new one waits its own 1.25 s";
    StepSeconds(1.3);
    EXPECT_EQ(third, 1);
}

TEST_F(AudioManagerTest, AFadeInRisesOverOneSecondAndNeverReachesTheSourcesNextSound)
{
    AudioManager* manager = StartManager(1);
    AudioSource* source = manager->PlayAudioClip("Long", 0.8f, 1.0f, false, true, Ease::Linear);
    EXPECT_EQ(source->GetVolume(), 0.0f);
    StepSeconds(0.5);
    // With a linear ease, half of the one-second fade gives half of 0.8. One frame changes the
    // volume by about 0.013, so the tolerance allows for roughly a frame and a half.
    EXPECT_NEAR(source->GetVolume(), 0.4f, 0.02f);
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.8f);

    // A short clip fading in comes back to the pool before its fade ends; the source's next
    // sound keeps its own volume.
    StepSeconds(1.5);
    // 2.55 s have passed, so the 2 s clip is over and the pool's single source is back. The
    // assertion below needs that: an empty pool would lend a different source.
    AudioSource* shortOne = manager->PlayAudioClip("Beep", 1.0f, 1.0f, false, true);
    ASSERT_EQ(shortOne, source);
    // 0.55 s passes the half-second return check while the one-second fade still has 0.45 s to
    // run.
    StepSeconds(0.55);
    ASSERT_TRUE(InPool(manager, source));
    AudioSource* next = manager->GetNewAudioSourceWithClip("Long", false);
    ASSERT_EQ(next, source);
    manager->PlayAudioSource(next);
    // This ends 0.85 s after the short clip began, inside the span of its fade, so a fade that was
    // still alive would be writing its own volume to the source now.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(next->GetVolume(), 1.0f);
}

// One set of stored preferences with the master level, in decibels, that it must produce.
struct VolumeCase
{
    float music;
    float sfx;
    int mute;
    float expectedMaster;
};

TEST_F(AudioManagerTest, StoredVolumesAndMuteReachTheMixer)
{
    // Only a stored mute of exactly 1 silences the master: the third row gives -80, while the last
    // row, with 2, stays at 0. The last row must remain last, because its +6 dB is what the gain
    // check after the loop measures.
    const VolumeCase cases[] = {
        {-10.0f, -20.0f, 0, 0.0f}, {0.0f, 0.0f, 0, 0.0f}, {-3.0f, 0.0f, 1, -80.0f}, {-80.0f, 6.0f, 2, 0.0f}};
    AudioManager* manager = nullptr;
    for (const VolumeCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << " sfx " << c.sfx << " mute " << c.mute);
        PlayerPrefs::SetFloat("MusicVolume", c.music);
        PlayerPrefs::SetFloat("SFXVolume", c.sfx);
        PlayerPrefs::SetInt("MuteToggle", c.mute);
        if (!manager)
        {
            manager = StartManager(1); // the first case through start-up
        }
        else
        {
            // The later cases read the preferences again on the same manager, so both start-up and
            // a repeated call are covered, including the step from muted back to unmuted.
            manager->InitSoundVolumes();
        }
        EXPECT_EQ(Param(manager, "musicVol"), c.music);
        EXPECT_EQ(Param(manager, "sfxVol"), c.sfx);
        EXPECT_EQ(Param(manager, "masterVol"), c.expectedMaster);
    }
    // 6 dB is a factor of 10^(6/20), about 1.995, which lies within 0.01 of 2.
    EXPECT_NEAR(manager->soundEffectsGroup->EffectiveGain(), 2.0f, 0.01f) << "+6 dB on the effects";
}

TEST_F(AudioManagerTest, MuteSilencesEverySoundAndIsReappliedAfterEverySceneLoad)
{
    // The preference has to be stored before the manager starts, because start-up is when it is
    // first applied.
    PlayerPrefs::SetInt("MuteToggle", 1);
    AudioManager* manager = StartManager(2);
    EXPECT_EQ(Param(manager, "masterVol"), -80.0f);
    AudioSource* source = manager->PlayAudioClip("Long");
    // As a plain factor -80 dB would be 0.0001, but the gain is expected to be exactly zero, so
    // the mixer has to treat that level as silence.
    EXPECT_EQ(source->GetOutputAudioMixerGroup()->EffectiveGain(), 0.0f);

    SceneManager::RegisterScene("MainLevel", [](Scene&) {});
    manager->masterMixer->SetFloat("masterVol", 0.0f); // something else unmuted it
    SceneManager::LoadSceneAsync("MainLevel");
    // Two frames give the asynchronous load time to finish and the manager time to react. The
    // mixer was set to 0 by hand above, so -80 can only come from the mute being applied again.
    StepSeconds(2.0 / 60.0);
    EXPECT_EQ(Param(manager, "masterVol"), -80.0f);

    PlayerPrefs::SetInt("MuteToggle", 0); // the settings screen switches sound back on
    SceneManager::LoadSceneAsync("MainLevel");
    StepSeconds(2.0 / 60.0);
    EXPECT_EQ(Param(manager, "masterVol"), 0.0f);
    // Just four frames have been stepped, so the 2 s clip is still sounding and its source still
    // has its mixer group.
    EXPECT_EQ(source->GetOutputAudioMixerGroup()->EffectiveGain(), 1.0f);
}

TEST_F(AudioManagerTest, PauseHoldsSourcesOutOfThePoolUntilResumed)
{
    AudioManager* manager = StartManager(2);
    AudioSource* source = manager->PlayAudioClip("Beep");
    StepSeconds(0.1);
    manager->PauseAllAudio();
    manager->PauseAllAudio(); // twice: still one entry
    EXPECT_TRUE(source->IsPaused());
    EXPECT_TRUE(manager->GetPauseStateOf(source));
    EXPECT_EQ(manager->pausedStateList.size(), 1u);
    // Two seconds cover several half-second checks. A check that took a paused source for a
    // finished one would put it in the pool here.
    StepSeconds(2.0);
    EXPECT_FALSE(InPool(manager, source)) << "a paused sound keeps its source";
    manager->ResumeAllAudio();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(manager->GetPauseStateOf(source));
    // 0.1 s of the 0.3 s clip was played before the pause, so 0.6 s covers the remaining 0.2 s and
    // the next return check.
    StepSeconds(0.6);
    EXPECT_TRUE(InPool(manager, source));

    manager->HandleGamePause();
    EXPECT_EQ(Param(manager, "sfxVol"), -80.0f);
    manager->HandleGameResume();
    // No effects volume is stored in this test, so the level to come back to is 0 dB.
    EXPECT_EQ(Param(manager, "sfxVol"), 0.0f);
}

TEST_F(AudioManagerTest, ManualSourcesPlayAndComeBack)
{
    AudioManager* manager = StartManager(2);
    EXPECT_EQ(manager->GetNewAudioSourceWithClip("NoSuchClip", false), nullptr);
    AudioSource* source = manager->GetNewAudioSourceWithClip("Beep", false);
    ASSERT_NE(source, nullptr);
    // Lending and starting are separate steps: the source arrives with its clip set and volume 1,
    // and stays silent until PlayAudioSource.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    manager->PlayAudioSource(source);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.55);
    EXPECT_TRUE(InPool(manager, source));

    AudioSource* looping = manager->GetNewAudioSourceWithClip("Beep", true);
    manager->PlayAudioSource(looping);
    // The source fades over 0.5 s, so it is silent by 0.55 s; its return to the pool is checked
    // another half second later.
    manager->StopAudioSource(looping, 0.5f);
    StepSeconds(0.55);
    EXPECT_FALSE(looping->IsPlaying());
    StepSeconds(0.5);
    EXPECT_TRUE(InPool(manager, looping));
}

/// The clip names the play list's source starts over `seconds` of frames, in order.
std::vector<std::string> PlayedOrder(AudioManager* manager, double seconds, const std::function<void()>& stepFrame)
{
    std::vector<std::string> order;
    bool wasPlaying = false;
    float lastTime = 0.0f;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame)
    {
        // The source is fetched again in each frame because the manager can replace or clear it
        // while the list runs.
        AudioSource* source = manager->playListSource.Get();
        const bool playing = source && source->IsPlaying() && source->GetClip();
        // A start is either silence turning into sound or a clip time that jumps back, say from
        // 0.29 to 0.01, when the next clip follows without a silent frame. A clip already playing
        // at the first frame counts as a start too.
        if (playing && (!wasPlaying || source->GetTime() < lastTime))
        {
            order.push_back(source->GetClip()->GetName());
        }
        wasPlaying = playing;
        lastTime = playing ? source->GetTime() : 0.0f;
        // Stepping is passed in because StepSeconds is a protected member of the fixture, out of
        // reach of this free function. It comes after the sampling, so the state at the moment of
        // the call is seen as well.
        stepFrame();
    }
    return order;
}

using AudioManagerPlayList = AudioManagerTest;

TEST_F(AudioManagerPlayList, PlaysEachClipOnceOrRepeatsInTheSameOrder)
{
    AudioManager* manager = StartManager(2);
    const std::vector<std::shared_ptr<AudioClip>> clips = {manager->GetAudioClip("Beep"),
                                                           manager->GetAudioClip("Boop")};

    manager->PlayPlayList(clips, 0.6f, false, false);
    ASSERT_TRUE(manager->playListSource);
    EXPECT_EQ(manager->playListSource->GetOutputAudioMixerGroup(), manager->musicGroup);
    EXPECT_FLOAT_EQ(manager->playListSource->GetVolume(), 0.6f);
    EXPECT_TRUE(manager->IsMusicPlaying());
    // Four seconds are far more than two 0.3 s clips need, so an unwanted repeat would show up as
    // a third name.
    auto order = PlayedOrder(manager, 4.0, [this] { StepSeconds(1.0 / 60.0); });
    EXPECT_EQ(order, (std::vector<std::string>{"Beep", "Boop"}));
    EXPECT_FALSE(manager->IsMusicPlaying());

    manager->PlayPlayList(clips, 0.6f, true, false);
    StepSeconds(0.3); // the earlier list's source fades out first
    order = PlayedOrder(manager, 5.0, [this] { StepSeconds(1.0 / 60.0); });
    // This must stop the test when too few clips started, because begin() + 4 below would run past
    // the end of a shorter vector.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"Beep", "Boop", "Beep", "Boop"}));

    bool stopped = false;
    // The pointer is taken before the stop because playListSource is empty afterwards, and the
    // pool check still needs it.
    AudioSource* music = manager->playListSource.Get();
    manager->StopMusic([&] { stopped = true; });
    // StopMusic raises the same busy flag as StopAllAudio, but is finished within 0.3 s.
    EXPECT_TRUE(manager->isBusyStoppingAudioSources);
    StepSeconds(0.3);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(manager->isBusyStoppingAudioSources);
    EXPECT_FALSE(manager->playListSource);
    EXPECT_TRUE(InPool(manager, music));
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioManagerPlayList, ALoopingListOfClipsThatCannotPlayEndsInsteadOfSpinning)
{
    AudioManager* manager = StartManager(1);
    LogCapture log;
    // Both entries are null, since a missing name also gives a null clip. A looping list that went
    // round without waiting on a sound would never give the frame back, and the step below would
    // hang.
    manager->PlayPlayList({nullptr, manager->GetAudioClip("NoSuchClip")}, 1.0f, true, false);
    StepSeconds(0.1);
    EXPECT_FALSE(manager->playlistCoroutine.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "play list"));
}

} // namespace
