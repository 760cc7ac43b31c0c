// The manager every sound of the game is played through: pooled sources lent per sound and taken
// back when it ends, one source for very frequent effects (a new one cuts the last off), play
// lists, fades, and the mixer volumes from the stored settings at start-up and after each scene
// load. Clips come from "Audio/", cached by name; it never opens the sound output itself.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Scene;
}

class AudioManager : public QAV_Singleton<AudioManager>, public IInitCallBack
{
public:
    /// Where a source's sound goes.
    enum class SourceType
    {
        Music = 0,
        SFX = 1
    };

    /// Audio sources created at start-up.
    int InitialPoolSize = 10;
    /// The mixer with the exposed parameters "musicVol", "sfxVol" and "masterVol" (decibels).
    std::shared_ptr<engine::AudioMixer> masterMixer;
    /// Where music sources send their sound.
    std::shared_ptr<engine::AudioMixerGroup> musicGroup;
    /// Where effect sources send their sound.
    std::shared_ptr<engine::AudioMixerGroup> soundEffectsGroup;
    /// The single source for frequent effects.
    engine::Ref<engine::AudioSource> frequentFXSource;
    /// Free sources.
    std::vector<engine::Ref<engine::AudioSource>> audioSourcePool;
    /// Effect sources handed out for one-shot sounds.
    std::vector<engine::Ref<engine::AudioSource>> playingSources;
    /// Effect sources handed out for looping sounds.
    std::vector<engine::Ref<engine::AudioSource>> loopingSources;
    /// Sources paused by PauseAllAudio.
    std::vector<engine::Ref<engine::AudioSource>> pausedStateList;
    /// Seconds of every fade-out.
    float fadeOutDuration = 0.25f;
    /// Seconds of a fade-in.
    float fadeInDuration = 1.0f;
    /// Resource folder of the clips.
    std::string audioPath = "Audio/";
    /// A stop of all audio or of the music is under way.
    bool isBusyStoppingAudioSources = false;
    /// The running play list.
    engine::RoutineHandle playlistCoroutine;
    /// The play list's source.
    engine::Ref<engine::AudioSource> playListSource;
    /// Clips by name; a name that was looked up and not found maps to null.
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> soundCache;
    /// Declared for scene data; no behaviour.
    bool isPlayingMusic = false;
    bool didTouchUI = false;
    float musicSourceVolume = 0.0f;

    /// Claims the singleton, sets up what the scene did not give (the mixer, its groups and the
    /// frequent-effect source) and fills the level loader's hook that stops all audio.
    void Awake() override;
    /// Builds the source pool and the clip cache, applies the stored volumes, follows scene loads,
    /// then calls back and unregisters from the splash screen.
    void Init(std::function<void()> callBack) override;

    /// Plays the clip named `clipName`; returns the source used, or null when there is no such clip.
    engine::AudioSource* PlayAudioClip(const std::string& clipName, float volume = 1.0f, float pitch = 1.0f,
                                       bool isLoop = false, bool isFadeIn = false,
                                       engine::Ease fadeType = engine::Ease::Linear, float delay = 0.0f);
    /// Plays `clip` on a pooled source (fading in over fadeInDuration, after `delay` seconds if asked);
    /// returns the source, or null for no clip.
    engine::AudioSource* PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1.0f,
                                       float pitch = 1.0f, bool isLoop = false, bool isFadeIn = false,
                                       engine::Ease fadeType = engine::Ease::Linear, float delay = 0.0f);
    /// Plays a frequent effect on the one frequent-effect source, from the start, cutting off the last.
    void PlayFrequentFXClip(const std::string& clipName, float volume = 1.0f, float pitch = 1.0f, bool isLoop = false);
    /// Stops the play list and fades every effect out; `callback` runs 1.25 s later (at once when a
    /// stop is already under way).
    void StopAllAudio(std::function<void()> callback);

    /// Plays `clips` one after another on a music source (shuffled first when `isRandom`).
    void PlayPlayList(std::vector<std::shared_ptr<engine::AudioClip>> clips, float volume, bool isLoop, bool isRandom);
    /// Stops the play list, fading its source out; `callback` runs when it is done.
    void StopPlayList(std::function<void()> callback);
    /// Stops the music; `callback` runs when it is done (at once when a stop is under way).
    void StopMusic(std::function<void()> callback);
    /// Whether the play list's source is playing.
    bool IsMusicPlaying() const;
    /// Multiplies the play list source's volume by `percent`.
    void SetMusicVolume(float percent);

    /// Pauses every handed-out effect source and the play list's source.
    void PauseAllAudio();
    /// Un-pauses what PauseAllAudio paused.
    void ResumeAllAudio();
    /// Whether `source` was paused by PauseAllAudio.
    bool GetPauseStateOf(const engine::AudioSource* source) const;

    /// Plays a source from GetNewAudioSourceWithClip and returns it to the pool when it ends.
    void PlayAudioSource(engine::AudioSource* source);
    /// A handed-out effect source holding the named clip at volume 1, not yet playing.
    engine::AudioSource* GetNewAudioSourceWithClip(const std::string& clipName, bool isLoop);
    /// Fades a handed-out effect source out over `fadeDuration` seconds and stops it.
    void StopAudioSource(engine::AudioSource* source, float fadeDuration);

    /// Sets "musicVol", "sfxVol" from the stored "MusicVolume", "SFXVolume", and "masterVol" to −80
    /// when "MuteToggle" is 1, otherwise 0.
    void InitSoundVolumes();
    /// Pause handler: silences the effects ("sfxVol" −80).
    void HandleGamePause();
    /// Resume handler: re-applies the stored volumes.
    void HandleGameResume();

    // Internal steps, public for the tests and for scene set-up.
    /// A free source (a new one when the pool is empty), tracked and connected for `type`.
    engine::AudioSource* GetSource(SourceType type, bool isLoop);
    /// Sends `source` to the group of `type`.
    void ConnectSourceToGroup(engine::AudioSource* source, SourceType type);
    /// Adds InitialPoolSize sources to the pool and caches every clip under audioPath.
    void LoadAudioSourcePool();
    /// Resets `source` and puts it back in the pool (nothing for null or an already pooled source).
    void ReturnSourceToPool(engine::AudioSource* source);
    /// Tweens `source`'s volume to 0 over `duration` seconds, then stops it.
    void FadeOutSourceAndStop(engine::AudioSource* source, float duration, std::function<void()> onStopped = {});
    /// Shuffles `clips` in place.
    void RandomizePlaylist(std::vector<std::shared_ptr<engine::AudioClip>>& clips);
    /// The clip named `clipName` from the cache, loaded from audioPath on first use (null if none).
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& clipName);

    /// Scene-loaded handler: re-applies the stored volumes.
    void SceneManager_sceneLoaded(engine::Scene& scene);

private:
    engine::AudioSource* AddNewSource();
    engine::Routine PlayClipAndReturn(engine::Ref<engine::AudioSource> source, float delay);
    engine::Routine StopAllAudioRoutine(std::function<void()> callback);
    engine::Routine PlayListRoutine(std::vector<std::shared_ptr<engine::AudioClip>> clips, float volume, bool isLoop,
                                    bool isRandom);
    static bool Contains(const std::vector<engine::Ref<engine::AudioSource>>& list, const engine::AudioSource* source);
    static bool Remove(std::vector<engine::Ref<engine::AudioSource>>& list, const engine::AudioSource* source);

    engine::Connection m_sceneLoaded;
};
