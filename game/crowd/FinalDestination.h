// The goal of every level: a rocket with an occupancy label ("3/10"). Arrivals announced by the
// crowd manager raise the occupancy; Launch plays the launch effect and flies the rocket 50 units
// up in 5 s. Registers itself with the camera as the place to glide to on the first arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

namespace engine
{
class ParticleSystem;
class TextLabel;
} // namespace engine

class FinalDestination : public engine::Component, public IResetToDefaults
{
public:
    /// Shows occupancy "/" capacity (set on the template).
    engine::Ref<engine::TextLabel> CapacityText;
    /// The launch effect (set on the template).
    engine::Ref<engine::ParticleSystem> LaunchFX;
    int m_occupancy = 0;
    int m_capacity = 0;

    /// Fresh for a level: label on, occupancy 0, the capacity shown, the effect stopped.
    void Init(int capacity);
    /// A new capacity (an upgrade bought on the menu).
    void UpdateCapacity(int cap);
    /// Label text: occupancy, "/", capacity.
    void RefreshDisplay();
    /// Arrival handler: one more on board.
    void pm_onCharacterReached(engine::Vector3 worldpos);
    /// The effect plays and the rocket climbs 50 units over 5 s (ease-in cubic).
    void Launch();
    void ResetToDefaults() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionId m_reached = 0;
};
