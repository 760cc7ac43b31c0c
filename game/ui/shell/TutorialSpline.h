// The tutorial path marker placed in a level: on the first levels (5 and below) it tells the
// in-game display to trace its spline with the pointing hand when play starts, and to stop once
// the player starts drawing. It only raises onTutorialSplineActive; it draws nothing itself.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine
{
class Spline;
}

class TutorialSpline : public engine::Component
{
public:
    /// The last level number that shows the tutorial hand.
    static constexpr int kLastTutorialLevel = 5;
    /// Raised with the path to trace and whether the hand should trace it now.
    static inline engine::Event<engine::Spline*, bool> onTutorialSplineActive;

    /// The path to draw.
    engine::Ref<engine::Spline> MainSpline;

    void OnEnable() override;
    void OnDisable() override;

private:
    void GameManager_onGameStart();
    void PlayerController_onNewPathStarted();

    engine::Connection m_gameStart;
    engine::Connection m_newPath;
};
