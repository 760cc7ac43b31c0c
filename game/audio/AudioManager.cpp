/*
 * Lends audio sources from a pool, plays clips on them and takes them back once they fall silent.
 * An effect passes through GetAudioClip and GetSource to the PlayClipAndReturn routine, which
 * watches the source and gives it to ReturnSourceToPool. A play list instead holds one music
 * source, driven by PlayListRoutine until StopPlayList fades it out and returns it. These paths
 * share the source lists, the paused list and the busy flag, so a change to one affects the
 * others. Awake prepares the mixer groups that the sources need, and Init then builds the pool and
 * the clip cache.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenService.h"
#include "game/audio/MasterMixer.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/QAV_Utilities.h"

#include <algorithm>

using namespace engine;

namespace
{
constexpr float kMutedDecibels = -80.0f;
// How often PlayClipAndReturn checks its source. A finished effect can stay out of the pool for
// about this long.
constexpr float kPollSeconds = 0.5f;
// How often PlayListRoutine checks its source, and so roughly the longest silence between two
// clips: one that ends 0.3 s after a check is followed by the next about 0.7 s later.
constexpr float kPlayListPollSeconds = 1.0f;
} // namespace

void AudioManager::Awake()
{
    QAV_Singleton<AudioManager>::Awake();
    // Leaving here also keeps a duplicate from putting itself into the level loader's hook below.
    if (GetGameObject().IsDestroyRequested())
    {
        return; // a duplicate: it is going away
    }
    if (!masterMixer)
    {
        masterMixer = CreateMasterMixer();
    }
    if (!musicGroup)
    {
        musicGroup = masterMixer->FindGroup("Music");
    }
    if (!soundEffectsGroup)
    {
        soundEffectsGroup = masterMixer->FindGroup("SFX");
    }
    if (!frequentFXSource)
    {
        frequentFXSource = GetGameObject().AddComponent<AudioSource>();
    }
    frequentFXSource->SetOutputAudioMixerGroup(soundEffectsGroup);
    // The hook is kept outside this object and may be called after the manager is gone, so it
    // holds a Ref and tests it instead of capturing `this`.
    LevelLoader::stopAllAudio() = [self = engine::Ref<AudioManager>(this)]
    {
        if (self)
        {
            self->StopAllAudio([] {});
        }
    };
}

void AudioManager::Init(std::function<void()> callBack)
{
    LoadAudioSourcePool();
    InitSoundVolumes();
    m_sceneLoaded = Connection(SceneManager::SceneLoaded(), [this](Scene& scene) { SceneManager_sceneLoaded(scene); });
    // Completion is reported last, so the pool, the cache and the volumes are ready when the
    // callback runs.
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void AudioManager::SceneManager_sceneLoaded(Scene& scene)
{
    (void)scene;
    InitSoundVolumes();
}

void AudioManager::InitSoundVolumes()
{
    if (!masterMixer)
    {
        return;
    }
    // The stored volumes are already in decibels and go to the mixer unconverted. A setting that
    // was never saved counts as 0, which leaves the level unchanged.
    masterMixer->SetFloat("musicVol", PlayerPrefs::GetFloat("MusicVolume", 0.0f));
    masterMixer->SetFloat("sfxVol", PlayerPrefs::GetFloat("SFXVolume", 0.0f));
    // Muting touches only the master parameter, so the separate music and effect levels are still
    // there when the mute is lifted.
    masterMixer->SetFloat("masterVol", PlayerPrefs::GetInt("MuteToggle", 0) == 1 ? kMutedDecibels : 0.0f);
}

// Works on the mixer, not on the sources: effects keep running unheard and the music keeps its
// level. PauseAllAudio is the call that halts the sources themselves.
void AudioManager::HandleGamePause()
{
    if (masterMixer)
    {
        masterMixer->SetFloat("sfxVol", kMutedDecibels);
    }
}

// Reading the stored settings again, rather than a remembered level, also picks up a volume or
// mute changed during the pause.
void AudioManager::HandleGameResume() { InitSoundVolumes(); }

// ---- Clips --------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioManager::GetAudioClip(const std::string& clipName)
{
    // A hit may hold null, which means the name was looked up before and not found.
    if (auto it = soundCache.find(clipName); it != soundCache.end())
    {
        return it->second;
    }
    auto clip = Resources::Load<AudioClip>(audioPath + clipName);
    soundCache[clipName] = clip; // also a miss: a missing name is looked up only once
    return clip;
}

void AudioManager::LoadAudioSourcePool()
{
    for (int i = 0; i < InitialPoolSize; ++i)
    {
        audioSourcePool.emplace_back(AddNewSource());
    }
    // The folder prefix is cut from each path to make the key, so "Audio/UI/Click" is stored as
    // "UI/Click", the same name GetAudioClip is asked for.
    for (const std::string& path : Resources::ListPaths(audioPath))
    {
        if (auto clip = Resources::Load<AudioClip>(path))
        {
            soundCache[path.substr(audioPath.size())] = clip;
        }
    }
}

// ---- Sources ------------------------------------------------------------------------------------

AudioSource* AudioManager::AddNewSource() { return GetGameObject().AddComponent<AudioSource>(); }

AudioSource* AudioManager::GetSource(SourceType type, bool isLoop)
{
    AudioSource* source = nullptr;
    // A pooled source may have been destroyed since it was returned. Such entries are dropped
    // until a live one turns up or the pool is empty.
    while (!source && !audioSourcePool.empty())
    {
        source = audioSourcePool.back().Get();
        audioSourcePool.pop_back();
    }
    if (!source)
    {
        source = AddNewSource();
    }
    // Music sources are left out of both lists; playListSource keeps track of the one in use. The
    // effect fade in StopAllAudio therefore does not touch it.
    if (type == SourceType::SFX)
    {
        (isLoop ? loopingSources : playingSources).emplace_back(source);
    }
    ConnectSourceToGroup(source, type);
    return source;
}

void AudioManager::ConnectSourceToGroup(AudioSource* source, SourceType type)
{
    if (source)
    {
        source->SetOutputAudioMixerGroup(type == SourceType::SFX ? soundEffectsGroup : musicGroup);
    }
}

void AudioManager::ReturnSourceToPool(AudioSource* source)
{
    // A second return of the same source must do nothing. Two entries in the pool would lend one
    // source to two sounds at once.
    if (!source || Contains(audioSourcePool, source))
    {
        return;
    }
    Tweens::KillTweensOf(source); // a fade still running must not reach the source's next sound
    source->SetClip(nullptr);
    source->SetPitch(1.0f);
    source->SetLoop(false);
    source->Stop();
    audioSourcePool.emplace_back(source);
    // An effect source is in one of the two lists, depending on how it was lent. A music source is
    // in neither, and both removals then find nothing.
    if (!Remove(playingSources, source))
    {
        Remove(loopingSources, source);
    }
    Remove(pausedStateList, source); // a pooled source is not paused
}

// Stops the source but does not return it to the pool. For an effect, PlayClipAndReturn notices
// the silence at its next check; for the play list, StopPlayList returns it in `onStopped`. A null
// source still runs `onStopped`, at once, so a caller waiting for it is not left hanging.
void AudioManager::FadeOutSourceAndStop(AudioSource* source, float duration, std::function<void()> onStopped)
{
    if (!source)
    {
        if (onStopped)
        {
            onStopped();
        }
        return;
    }
    Ref<AudioSource> ref(source);
    Tweens::KillTweensOf(source); // a fade-in still under way would fight the fade-out
    // The tween holds a Ref because the source can be destroyed during the fade. The end callback
    // runs even then.
    Tweens::To([ref] { return ref ? ref->GetVolume() : 0.0f; },
               [ref](float v)
               {
                   if (ref)
                   {
                       ref->SetVolume(v);
                   }
               },
               0.0f, duration)
        .SetTarget(source)
        .OnComplete(
            [ref, onStopped = std::move(onStopped)]
            {
                if (ref)
                {
                    ref->Stop();
                }
                if (onStopped)
                {
                    onStopped();
                }
            });
}

// Sees one lent source through its whole loan: the delay, the sound, and the return to the pool. A
// looping source comes back only after something else has stopped it.
Routine AudioManager::PlayClipAndReturn(Ref<AudioSource> source, float delay)
{
    if (delay > 0.0f)
    {
        co_await WaitForSeconds{delay};
    }
    // The source can disappear during the delay, so it is tested again before use.
    if (!source)
    {
        co_return;
    }
    source->Play();
    while (source)
    {
        // Silence alone does not mean the end, because a paused source is silent too. Without the
        // pause check, PauseAllAudio would send every paused effect back to the pool and lose its
        // clip.
        if (!source->IsPlaying() && !GetPauseStateOf(source.Get()))
        {
            ReturnSourceToPool(source.Get());
            co_return;
        }
        co_await WaitForSeconds{kPollSeconds};
    }
}

// ---- Effects ------------------------------------------------------------------------------------

AudioSource* AudioManager::PlayAudioClip(const std::string& clipName, float volume, float pitch, bool isLoop,
                                         bool isFadeIn, Ease fadeType, float delay)
{
    auto clip = GetAudioClip(clipName);
    if (!clip)
    {
        return nullptr;
    }
    return PlayAudioClip(clip, volume, pitch, isLoop, isFadeIn, fadeType, delay);
}

AudioSource* AudioManager::PlayAudioClip(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool isLoop,
                                         bool isFadeIn, Ease fadeType, float delay)
{
    if (!clip)
    {
        return nullptr;
    }
    // The clip was checked first, so a missing one takes nothing from the pool. The same `isLoop`
    // picks the tracking list and sets the source's loop flag.
    AudioSource* source = GetSource(SourceType::SFX, isLoop);
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetPitch(pitch);
    // Old tweens go before the volume is set, or one left on this source could overwrite it.
    Tweens::KillTweensOf(source);
    if (isFadeIn)
    {
        source->SetVolume(0.0f);
        Ref<AudioSource> ref(source);
        Tweens::Value(0.0f, volume, fadeInDuration,
                      [ref](float v)
                      {
                          if (ref)
                          {
                              ref->SetVolume(v);
                          }
                      })
            .SetEase(fadeType)
            .SetTarget(source);
    }
    else
    {
        source->SetVolume(volume);
    }
    // The returned pointer is only a loan. Once the sound ends the source goes back to the pool
    // and may be playing something else, so callers should not keep it longer.
    StartRoutine(PlayClipAndReturn(Ref<AudioSource>(source), delay));
    return source;
}

// Uses its own source, which is in neither the pool nor the tracking lists. StopAllAudio and
// PauseAllAudio do not reach it, but the effects group's volume does, through the connection made
// in Awake.
void AudioManager::PlayFrequentFXClip(const std::string& clipName, float volume, float pitch, bool isLoop)
{
    auto clip = GetAudioClip(clipName);
    AudioSource* source = frequentFXSource.Get();
    if (!clip || !source)
    {
        return;
    }
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->SetVolume(volume);
    source->Play(); // from the beginning: the new effect cuts off the last one
}

void AudioManager::StopAllAudio(std::function<void()> callback)
{
    if (isBusyStoppingAudioSources)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    isBusyStoppingAudioSources = true;
    StartRoutine(StopAllAudioRoutine(std::move(callback)));
}

Routine AudioManager::StopAllAudioRoutine(std::function<void()> callback)
{
    Ref<AudioManager> self(this);
    StopPlayList(
        [self]
        {
            if (!self)
            {
                return;
            }
            // A copy of both lists is walked, because returning a source to the pool erases it
            // from the originals.
            std::vector<Ref<AudioSource>> handedOut = self->playingSources;
            handedOut.insert(handedOut.end(), self->loopingSources.begin(), self->loopingSources.end());
            for (const Ref<AudioSource>& source : handedOut)
            {
                self->FadeOutSourceAndStop(source.Get(), self->fadeOutDuration);
            }
        });
    // The effects start fading only after the play list has faded. With the default 0.25 s that
    // takes up to 0.5 s, and the next check by PlayClipAndReturn follows within about another 0.5
    // s. The wait of 1.25 s covers both, so the sources are normally back in the pool before the
    // callback.
    co_await WaitForSeconds{fadeOutDuration + 1.0f};
    isBusyStoppingAudioSources = false;
    if (callback)
    {
        callback();
    }
}

// ---- Music --------------------------------------------------------------------------------------

void AudioManager::PlayPlayList(std::vector<std::shared_ptr<AudioClip>> clips, float volume, bool isLoop, bool isRandom)
{
    // Raised while the old list fades out and cleared just before the new one starts.
    // PlayListRoutine waits as long as the flag is set, so leaving it up would keep the new list
    // silent.
    isBusyStoppingAudioSources = true;
    Ref<AudioManager> self(this);
    StopPlayList(
        [self, clips = std::move(clips), volume, isLoop, isRandom]() mutable
        {
            if (!self)
            {
                return;
            }
            self->isBusyStoppingAudioSources = false;
            // The source must be in place before the routine starts, because the routine reads
            // playListSource. Repeating is done by the routine over the whole list, so no looping
            // source is asked for.
            self->playListSource = self->GetSource(SourceType::Music, false);
            self->playlistCoroutine =
                self->StartRoutine(self->PlayListRoutine(std::move(clips), volume, isLoop, isRandom));
        });
}

Routine AudioManager::PlayListRoutine(std::vector<std::shared_ptr<AudioClip>> clips, float volume, bool isLoop,
                                      bool isRandom)
{
    if (clips.empty())
    {
        co_return;
    }
    while (isBusyStoppingAudioSources)
    {
        co_await NextFrame{};
    }
    Ref<AudioSource> source = playListSource;
    if (!source)
    {
        co_return;
    }
    // A looping source would never fall silent, and the list would stay on its first clip.
    source->SetLoop(false);
    source->SetVolume(volume);
    // The shuffle happens once, before the loop, so a repeating list plays the same shuffled order
    // on every pass.
    if (isRandom)
    {
        RandomizePlaylist(clips);
    }
    do
    {
        bool anyPlayed = false;
        for (const auto& clip : clips)
        {
            if (!source)
            {
                co_return;
            }
            source->SetClip(clip);
            source->Play();
            // Waits while the clip sounds or is paused, so a pause keeps the list's place instead
            // of skipping to the next clip.
            while (source && (source->IsPlaying() || GetPauseStateOf(source.Get())))
            {
                anyPlayed = true;
                co_await WaitForSeconds{kPlayListPollSeconds};
            }
        }
        if (!anyPlayed)
        {
            // Nothing in the list could sound: looping on would spin without ever waiting.
            Log::Warning("AudioManager: no clip of the play list could be played; the play list ends");
            co_return;
        }
    } while (isLoop);
}

void AudioManager::RandomizePlaylist(std::vector<std::shared_ptr<AudioClip>>& clips)
{
    QAV_Utilities::ShuffleList(clips);
}

void AudioManager::StopPlayList(std::function<void()> callback)
{
    // The routine is stopped before the fade. Left running, it would take the silence at the end
    // of the fade for a finished clip and start the next one.
    if (playlistCoroutine.IsValid())
    {
        StopRoutine(playlistCoroutine); // stopping one that has ended is harmless
    }
    playlistCoroutine = {};
    AudioSource* source = playListSource.Get();
    if (!source)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    Ref<AudioManager> self(this);
    Ref<AudioSource> ref(source);
    FadeOutSourceAndStop(source, fadeOutDuration,
                         [self, ref, callback = std::move(callback)]
                         {
                             if (self)
                             {
                                 self->ReturnSourceToPool(ref.Get());
                                 // A new play list may have stored another source during the fade.
                                 // The field is cleared only if it still refers to the source
                                 // stopped here.
                                 if (self->playListSource == ref)
                                 {
                                     self->playListSource.Reset();
                                 }
                             }
                             if (callback)
                             {
                                 callback();
                             }
                         });
}

void AudioManager::StopMusic(std::function<void()> callback)
{
    if (isBusyStoppingAudioSources)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    isBusyStoppingAudioSources = true;
    Ref<AudioManager> self(this);
    StopPlayList(
        [self, callback = std::move(callback)]
        {
            if (self)
            {
                // The flag is cleared before the callback, so the callback can itself start a play
                // list or another stop without being turned away as busy.
                self->isBusyStoppingAudioSources = false;
            }
            if (callback)
            {
                callback();
            }
        });
}

// Can be false for a moment while a list is still running, between the end of one clip and the
// next check by PlayListRoutine.
bool AudioManager::IsMusicPlaying() const { return playListSource && playListSource->IsPlaying(); }

void AudioManager::SetMusicVolume(float percent)
{
    if (AudioSource* source = playListSource.Get())
    {
        source->SetVolume(source->GetVolume() * percent);
    }
}

// ---- Pause --------------------------------------------------------------------------------------

void AudioManager::PauseAllAudio()
{
    auto pause = [this](AudioSource* source)
    {
        source->Pause();
        // Pausing twice must not add a second entry, because Remove takes out only one and the
        // source would then still count as paused after resuming.
        if (!Contains(pausedStateList, source))
        {
            pausedStateList.emplace_back(source);
        }
    };
    for (auto* list : {&playingSources, &loopingSources})
    {
        for (const Ref<AudioSource>& ref : *list)
        {
            if (AudioSource* source = ref.Get())
            {
                pause(source);
            }
        }
    }
    if (AudioSource* source = playListSource.Get(); source && source->IsPlaying())
    {
        pause(source);
    }
}

void AudioManager::ResumeAllAudio()
{
    for (auto* list : {&playingSources, &loopingSources})
    {
        for (const Ref<AudioSource>& ref : *list)
        {
            if (AudioSource* source = ref.Get())
            {
                source->UnPause();
                // Dropping the mark lets the polling routines read silence as the end of the sound
                // again. While it stays, the source is never returned.
                Remove(pausedStateList, source);
            }
        }
    }
    if (AudioSource* source = playListSource.Get())
    {
        source->UnPause();
        Remove(pausedStateList, source);
    }
}

bool AudioManager::GetPauseStateOf(const AudioSource* source) const { return Contains(pausedStateList, source); }

// ---- Manual sources -----------------------------------------------------------------------------

AudioSource* AudioManager::GetNewAudioSourceWithClip(const std::string& clipName, bool isLoop)
{
    auto clip = GetAudioClip(clipName);
    if (!clip)
    {
        return nullptr; // a source handed out without a clip could never play and come back
    }
    // The source is tracked from here on, so it can be stopped or paused as an effect even before
    // PlayAudioSource is called. It returns to the pool by itself only once PlayAudioSource has
    // started the routine that watches it.
    AudioSource* source = GetSource(SourceType::SFX, isLoop);
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetVolume(1.0f);
    return source;
}

void AudioManager::PlayAudioSource(AudioSource* source)
{
    // A source loses its clip on return to the pool, so a pointer kept too long is ignored here as
    // long as the source has not been lent again.
    if (!source || !source->GetClip())
    {
        return;
    }
    ConnectSourceToGroup(source, SourceType::SFX);
    StartRoutine(PlayClipAndReturn(Ref<AudioSource>(source), 0.0f));
}

void AudioManager::StopAudioSource(AudioSource* source, float fadeDuration)
{
    // Only lent effect sources are accepted. One already back in the pool, or the play list's
    // source, is left alone.
    if (source && (Contains(playingSources, source) || Contains(loopingSources, source)))
    {
        FadeOutSourceAndStop(source, fadeDuration);
    }
}

// ---- Helpers ------------------------------------------------------------------------------------

bool AudioManager::Contains(const std::vector<Ref<AudioSource>>& list, const AudioSource* source)
{
    return std::any_of(list.begin(), list.end(), [source](const Ref<AudioSource>& r) { return r.Get() == source; });
}

// Erases the first match only and reports whether there was one; ReturnSourceToPool uses the
// answer to decide whether to try the looping list.
bool AudioManager::Remove(std::vector<Ref<AudioSource>>& list, const AudioSource* source)
{
    auto it = std::find_if(list.begin(), list.end(), [source](const Ref<AudioSource>& r) { return r.Get() == source; });
    if (it == list.end())
    {
        return false;
    }
    list.erase(it);
    return true;
}
