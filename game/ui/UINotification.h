// The automatic close of a notification item: when enabled it returns its item to the pool after
// defLifeTime seconds of game time; a timed notification restarts that wait with its own time.
// The wait stops when the item is disabled.
#pragma once

#include "engine/core/GameObject.h"

class UINotification : public engine::Component
{
public:
    /// Seconds on screen before closing.
    float defLifeTime = 2.5f;

    /// Stops the running close wait and starts it again with `seconds`.
    void CloseNotificationAfterSeconds(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CloseAfter(float seconds);
    engine::RoutineHandle m_close;
};
