/*
 * Adds a new-best mark, a cheer and two level buttons to the coins panel. Init re-arms the
 * buttons, lets the base class fill the panel and schedules the icon burst. NextLevel and
 * RestartLevel both go through TakePress, so whichever is pressed first also blocks the other
 * until the next Init.
 */
#include "game/ui/play/UIScoreCoins.h"

#include "game/audio/AudioManager.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"

using namespace engine;

void UIScoreCoins::Init(const ScoreCoinsDetails& details, bool ShowRV)
{
    m_pressed = false;
    // The screen is pooled and may still carry the mark of an earlier opening, so it is hidden
    // before the new details decide.
    if (NewHighScoreFX)
    {
        NewHighScoreFX->SetActive(false);
    }
    UICoinsPanel::Init(details, ShowRV);
    StartCoinsCollect(kBurstDelaySeconds, {});
    if (details.isBest)
    {
        if (NewHighScoreFX)
        {
            NewHighScoreFX->SetActive(true);
        }
        AudioManager::Instance()->PlayAudioClip("cheer", 0.4f);
    }
}

void UIScoreCoins::StartScreen(const ScoreCoinsDetails& details, bool allowRV) { Init(details, allowRV); }

void UIScoreCoins::ResetToDefaults()
{
    UICoinsPanel::ResetToDefaults();
    if (NewHighScoreFX)
    {
        NewHighScoreFX->SetActive(false);
    }
}

bool UIScoreCoins::TakePress()
{
    if (m_pressed)
    {
        return false;
    }
    m_pressed = true;
    return true;
}

void UIScoreCoins::NextLevel()
{
    if (TakePress())
    {
        GameManager::Instance()->LoadNextLevel();
    }
}

void UIScoreCoins::RestartLevel()
{
    if (TakePress())
    {
        GameManager::Instance()->ReloadCurrentLevel();
    }
}

void UIScoreCoins::CloseMenu() { ObjectPool::Instance()->ReturnItemToPool(&GetGameObject()); }
