/*
 * Fills the level-complete panel, then reveals its two buttons one after the other. Init resets
 * everything a pooled panel may carry over, and the delayed reveals are tied to the panel so that
 * disabling it cancels them. Both buttons go through TakePress, so one opening leads to one level
 * load.
 */
#include "game/ui/play/UILevelComplete.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/ui/play/UILevelsBar.h"

#include <string>

using namespace engine;

void UILevelComplete::Initialize()
{
    LevelFinishDetails finish;
    finish.levelNo = CurrentGame::level;
    finish.levelPassed = true;
    Init(finish);
}

void UILevelComplete::Init(const LevelFinishDetails& finish)
{
    m_pressed = false;
    details = finish;
    // Hidden at once, since a reused panel may still have them showing from its last opening.
    for (const Ref<GameObject>& button : {m_TapToContinueButton, m_PlayAgainButton})
    {
        if (button)
        {
            button->SetActive(false);
        }
    }
    if (LevelText)
    {
        LevelText->text = GameManager::Instance()->GetCurrentLevelName();
    }
    if (ScoreText)
    {
        ScoreText->text = std::to_string(finish.currScore);
    }
    if (m_UILevelBar)
    {
        m_UILevelBar->Init();
    }
    // A second Init would otherwise leave the earlier delays running and reveal the buttons too
    // soon.
    TweenService::KillTweensOf(this);
    Ref<GameObject> next = m_TapToContinueButton;
    Ref<GameObject> again = m_PlayAgainButton;
    TweenService::DelayedCall(kContinueAfterSeconds,
                              [next]
                              {
                                  if (next)
                                  {
                                      next->SetActive(true);
                                  }
                              })
        .SetTarget(this);
    TweenService::DelayedCall(kReplayAfterSeconds,
                              [again]
                              {
                                  if (again)
                                  {
                                      again->SetActive(true);
                                  }
                              })
        .SetTarget(this);
}

// Returns true for the first press after Init and false afterwards. The flag is shared, so a
// replay followed by a tap on continue does not load twice.
bool UILevelComplete::TakePress()
{
    if (m_pressed)
    {
        return false;
    }
    m_pressed = true;
    return true;
}

void UILevelComplete::ReplayLevel()
{
    if (TakePress())
    {
        GameManager::Instance()->ReloadCurrentLevel();
    }
}

void UILevelComplete::LoadNextLevel()
{
    if (TakePress())
    {
        GameManager::Instance()->LoadNextLevel();
        // The panel returns itself to the pool here, whereas ReplayLevel only asks for the reload.
        CloseMenu();
    }
}

void UILevelComplete::CloseMenu() { ObjectPool::Instance()->ReturnItemToPool(&GetGameObject()); }

void UILevelComplete::OnDisable() { TweenService::KillTweensOf(this); }
