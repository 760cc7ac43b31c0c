// The play's events that the session follows: a pickup taken, a letter picked up, the finish line
// crossed. They live here, beside the session and below the crowd play, so the game manager and the
// scoring system listen without knowing the play's classes; Pickup, AlphabetPickup and FinishTrigger
// raise them under their own names (Pickup::onPickup is PlayEvents::onPickup). Nothing here raises.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/framework/PickupType.h"

struct PlayEvents
{
    /// A pickup was taken: its kind, amount and world position (Pickup::onPickup).
    static inline engine::Event<PickupType, int, engine::Vector3> onPickup;
    /// A letter pickup was taken, with its letter (AlphabetPickup::onAlphabetPickup).
    static inline engine::Event<char> onAlphabetPickup;
    /// The local player crossed a finish line (FinishTrigger::onFinishLineCross).
    static inline engine::Event<> onFinishLineCross;
};
