/*
 * Runs a routine on each enable; the manager is given no delay because the wait happens here.
 */
#include "game/audio/AudioHelper.h"

#include "game/audio/AudioManager.h"

void AudioHelper::OnEnable() { StartRoutine(PlayAfterDelay()); }

engine::Routine AudioHelper::PlayAfterDelay()
{
    co_await engine::WaitForSeconds{startDelay};
    AudioManager::Instance()->PlayAudioClip(audioClipName, volume, 1.0f, false, false, engine::Ease::Linear, 0.0f);
}
