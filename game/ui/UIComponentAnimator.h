// The component animator on a widget inside a screen. This is its start-up form: the exit the
// pool starts when a screen is returned waits `animTime` seconds of real time and calls back. The
// slides and endless motions build on this class.
#pragma once

#include "engine/core/GameObject.h"

#include <functional>

class UIComponentAnimator : public engine::Component
{
public:
    /// Plays the exit over `animTime` seconds of real time, then runs `callback`.
    void ExecuteAnimExit(std::function<void()> callback, float animTime);
};
