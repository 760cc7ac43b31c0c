// The screen animator on the root of a pooled screen. This is its start-up form: the exit
// animation fades the screen's group out in real time and then calls back, which is what the pool
// relies on to take a screen back after its closing animation. The full enter and exit motions
// (slides from five directions, scale, fade, dimmed background) build on this class.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <functional>

class UIAnimator : public engine::Component
{
public:
    /// Raised when an enter animation ends; argument: the screen's object.
    static inline engine::Event<engine::GameObject*> animComplete;
    /// Raised by UIElementReturnedBack; argument: the screen's object.
    static inline engine::Event<engine::GameObject*> uiElementReturnedBack;

    /// Plays the exit over `speed` seconds of real time after `delay`, then runs `callBack`.
    void ExecuteExitAnim(std::function<void()> callBack, float speed, float delay = 0.0f);
    /// Announces that the screen is back in the pool.
    void UIElementReturnedBack();
    /// A screen taken from the pool shows at full opacity and takes touches again.
    void OnEnable() override;
};
