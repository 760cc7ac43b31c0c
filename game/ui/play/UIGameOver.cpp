/*
 * Fills the retry button's label and lets one press reload the level; only Initialize clears the
 * pressed flag, so it has to run at each opening.
 */
#include "game/ui/play/UIGameOver.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "game/session/GameManager.h"

using namespace engine;

void UIGameOver::Initialize(const GameOverDetails& details)
{
    if (MsgText)
    {
        MsgText->text = details.MsgText;
    }
    adShown = false;
    m_pressed = false;
}

void UIGameOver::RestartGame()
{
    if (m_pressed)
    {
        return; // a second tap while the level reloads does nothing
    }
    m_pressed = true;
    TweenService::KillTweensOf(this);
    GameManager::Instance()->ReloadCurrentLevel();
}
