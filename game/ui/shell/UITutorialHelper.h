// One tutorial step that waits for a gesture: a touch anywhere on the step's full-screen catcher
// completes a Tap or Flip step; a swipe step completes only when a relay reports that swipe (none
// in this game does). Completing runs the step's callback once and returns its item to the pool.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/IInitCallBack.h"
#include "game/session/TutorialType.h"

#include <functional>

class UITutorialHelper : public engine::Component, public engine::ui::IPointerDownHandler, public IResetToDefaults
{
public:
    TutorialType type = TutorialType::Tap;
    std::function<void()> completeCB;

    /// Keeps the callback run when the step completes.
    void Initialize(std::function<void()> onCompleteCB);
    /// A touch went down on the catcher: completes a Tap or Flip step.
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    /// A relay saw a swipe up / down: completes a step of that kind.
    void onSwipeUp();
    void onSwipeDown();
    /// Ready for the next step (no callback kept).
    void ResetToDefaults() override;

    void OnEnable() override { m_completed = false; }

private:
    void Complete();
    bool m_completed = false;
};
