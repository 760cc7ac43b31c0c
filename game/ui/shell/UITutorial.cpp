/*
 * Plays the tutorial clip in two stages. A routine prepares it, gives its texture to the picture
 * and starts it; from then on Update moves it forward by the frame time.
 */
#include "game/ui/shell/UITutorial.h"

#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

void UITutorial::OnEnable()
{
    m_closing = false;
    if (!videoPlayer)
    {
        videoPlayer = std::make_shared<TutorialClip>(270, 360);
    }
    StartRoutine(VideoRoutine());
}

void UITutorial::OnDisable() { StopAllRoutines(); }

Routine UITutorial::VideoRoutine()
{
    // This copy keeps the same clip alive across the waits, even if videoPlayer is replaced
    // meanwhile.
    std::shared_ptr<TutorialClip> clip = videoPlayer;
    clip->Prepare();
    while (!clip->IsPrepared())
    {
        co_await WaitForEndOfFrame{};
        clip->Advance(0.0f);
    }
    if (rawImg)
    {
        rawImg->texture = clip->Texture();
    }
    clip->Play();
}

void UITutorial::Update()
{
    if (videoPlayer && videoPlayer->IsPlaying())
    {
        videoPlayer->Advance(Time::DeltaTime());
    }
}

void UITutorial::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}
