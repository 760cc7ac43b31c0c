// The effects of taken pickups: while enabled it follows every taken pickup and sets off, at its
// place, a pooled "DollarFX" (the rising cash sign) for cash and a pooled "GemFragments" burst for
// a gem. Letters and boosts have their own look when taken.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/framework/PickupType.h"

/// Sits on a manager object.
class PickupEffects : public engine::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Sets off the effect of a `type` pickup taken at `pos`; null when it has none or the pool has none.
    static engine::GameObject* Spawn(PickupType type, engine::Vector3 pos);

private:
    engine::SubscriptionId m_pickup = 0;
};
