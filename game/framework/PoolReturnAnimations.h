// What the object pool asks of interface animators when a pooled screen comes back. A widget's
// animator starts its exit and is not waited for; the screen's own animator plays its exit, the
// pool takes the screen back when that ends, and the animator then announces that it is back.
// The pool knows only these interfaces, never the animators that implement them.
#pragma once

#include <functional>

/// An animator on a widget inside a returned screen.
class IPoolReturnWidgetAnimation
{
public:
    virtual ~IPoolReturnWidgetAnimation() = default;
    /// Plays the widget's exit over `animTime` seconds, then runs `callback` (if the widget has an exit).
    virtual void ExecuteAnimExit(std::function<void()> callback, float animTime) = 0;
};

/// The animator on a returned screen's own object.
class IPoolReturnScreenAnimation
{
public:
    virtual ~IPoolReturnScreenAnimation() = default;
    /// Plays the screen's exit at `speed` seconds, then runs `callBack`.
    virtual void ExecuteExitAnim(std::function<void()> callBack, float speed, float delay) = 0;
    /// Announces that the screen is back in the pool.
    virtual void UIElementReturnedBack() = 0;
};
