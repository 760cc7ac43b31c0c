// The settings screen's class-wide events (the screen itself is built with the interface screens).
#pragma once

#include "engine/core/Event.h"

class UISettingsMenu
{
public:
    /// Raised when the player switches vibration; argument: whether vibration is now allowed.
    static inline engine::Event<bool> EventOnVibrationChange;
};
