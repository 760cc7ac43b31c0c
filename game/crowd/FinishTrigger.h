// A finish line's trigger: raises onFinishLineCross once when the local player's object passes.
// The game manager marks the end of the game as started; nothing else depends on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/session/PlayEvents.h"

class FinishTrigger : public engine::Component
{
public:
    /// Raised the first time the local player's object passes.
    static inline engine::Event<>& onFinishLineCross = PlayEvents::onFinishLineCross;
    bool m_localPlayerFinished = false;

    void OnEnable() override { m_localPlayerFinished = false; }
    void OnTriggerEnter(engine::Collider& other) override;
};
