/*
 * Keeps the score, level and hit flash on screen by reacting to events. OnEnable connects four
 * handlers and OnDisable resets those connections, so the display listens only while enabled. The
 * score and arrival handlers write to the widgets directly, while the hit handler only sets the
 * flash strength, which Update then draws and fades. Initialize restores the starting look and
 * leaves the connections alone.
 */
#include "game/ui/UIMainGame.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crowd/PathManager.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/session/ScoringSystem.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace
{
/// A handler that does nothing once `component` is gone.
template <class T, class... Args> auto Guarded(T* component, void (T::*method)(Args...))
{
    // Capturing a Ref instead of the raw pointer lets each call test whether the component still
    // exists, not just the moment of connecting.
    Ref<T> ref(component);
    return [ref, method](Args... args)
    {
        if (ref)
        {
            (ref.Get()->*method)(args...);
        }
    };
}
} // namespace

void UIMainGame::OnEnable()
{
    m_scoreUpdated =
        Connection(ScoringSystem::onScoreUpdated, Guarded(this, &UIMainGame::ScoringSystem_onScoreUpdated));
    m_reached = Connection(PathManager::onCharacterReachedDestination,
                           Guarded(this, &UIMainGame::PathManager_onCharacterReachedDestination));
    m_hitObstacle =
        Connection(PathManager::onCharacterHitObstacle, Guarded(this, &UIMainGame::PathManager_onCharacterHitObstacle));
    m_gameEnd = Connection(GameManager::onGameEnd, Guarded(this, &UIMainGame::GameManager_onGameEnd));
}

void UIMainGame::OnDisable()
{
    m_scoreUpdated.Reset();
    m_reached.Reset();
    m_hitObstacle.Reset();
    m_gameEnd.Reset();
}

void UIMainGame::Initialize()
{
    currScore = 0;
    if (ScoreText)
    {
        ScoreText->text = "0";
    }
    if (LevelText)
    {
        LevelText->text = "LEVEL " + std::to_string(CurrentGame::level);
    }
    fxPanelAlpha = 0.0f;
    if (FXPanelCG)
    {
        FXPanelCG->SetAlpha(0.0f);
    }
    if (FXPanel)
    {
        FXPanel->GetGameObject().SetActive(false);
    }
    if (ScoresObj)
    {
        ScoresObj->SetActive(false);
    }
}

void UIMainGame::Update()
{
    // Zero strength means no flash is running, so idle frames stop here.
    if (fxPanelAlpha <= 0.0f)
    {
        return;
    }
    // Initialize switched the panel's object off, so the first frame of a flash has to switch it
    // on.
    if (FXPanel && !FXPanel->GetGameObject().ActiveSelf())
    {
        FXPanel->GetGameObject().SetActive(true);
    }
    // The strength drops before it is drawn: at 0.02 s per frame the first value shown is 1.0 -
    // 3.0 * 0.02 = 0.94. The clamp makes the last step land exactly on 0, which is still written
    // to the group before Update goes idle.
    fxPanelAlpha = std::max(0.0f, fxPanelAlpha - kFlashFadePerSecond * Time::DeltaTime());
    if (FXPanelCG)
    {
        FXPanelCG->SetAlpha(fxPanelAlpha);
    }
}

void UIMainGame::ScoringSystem_onScoreUpdated()
{
    // Reads the total instead of adding up changes, so the label matches the scoring system after
    // each event.
    currScore = ScoringSystem::Instance()->GetSessionScore();
    if (ScoreText)
    {
        ScoreText->text = std::to_string(currScore);
    }
}

void UIMainGame::PathManager_onCharacterReachedDestination(const Vector3&)
{
    if (ScoresObj && !ScoresObj->ActiveSelf())
    {
        ScoresObj->SetActive(true);
    }
}

// A hit during a fade starts the flash again at full strength.
void UIMainGame::PathManager_onCharacterHitObstacle(const Vector3&) { fxPanelAlpha = 1.0f; }

void UIMainGame::GameManager_onGameEnd() { ObjectPool::Instance()->ReturnItemToPool(&GetGameObject()); }
