/*
 * Turns two game events into one signal for the tutorial path: true with the spline when play
 * starts, false when the player begins a path. The subscriptions last from OnEnable to OnDisable,
 * and above the last tutorial level neither handler raises anything.
 */
#include "game/ui/shell/TutorialSpline.h"

#include "engine/spline/Spline.h"
#include "game/crowd/PlayerController.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"

using namespace engine;

void TutorialSpline::OnEnable()
{
    // The handlers hold a Ref and test it before each call, so an event arriving once the
    // component is gone does nothing.
    Ref<TutorialSpline> self(this);
    m_gameStart = Connection(GameManager::onGameStart,
                             [self]
                             {
                                 if (self)
                                 {
                                     self->GameManager_onGameStart();
                                 }
                             });
    m_newPath = Connection(PlayerController::onNewPathStarted,
                           [self]
                           {
                               if (self)
                               {
                                   self->PlayerController_onNewPathStarted();
                               }
                           });
}

void TutorialSpline::OnDisable()
{
    // Dropping both connections keeps a disabled marker silent; OnEnable makes new ones.
    m_gameStart.Reset();
    m_newPath.Reset();
}

void TutorialSpline::GameManager_onGameStart()
{
    if (CurrentGame::level <= kLastTutorialLevel)
    {
        onTutorialSplineActive.Raise(MainSpline.Get(), true);
    }
}

void TutorialSpline::PlayerController_onNewPathStarted()
{
    if (CurrentGame::level <= kLastTutorialLevel)
    {
        onTutorialSplineActive.Raise(MainSpline.Get(), false);
    }
}
