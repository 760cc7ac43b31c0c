// One member of the crowd (the pooled "PlayerCharacter"): a navigation agent that walks to the
// destination, a model that walks or idles by its speed, and a trigger body that reports the
// rocket ("Destination") or an obstacle to the crowd manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

namespace engine
{
class GameObject;
class NavMeshAgent;
} // namespace engine
class CharacterModel;

class CharacterController : public engine::Component, public IResetToDefaults
{
public:
    enum class CharacterState
    {
        Idle = 0,
        Moving = 1
    };
    /// Below this speed a character stands (world units per second).
    static constexpr float kStopSpeed = 0.2f;

    /// The child under which the model is attached (set on the template).
    engine::Ref<engine::GameObject> VisualParent;
    engine::Ref<CharacterModel> m_modelController;
    engine::Ref<engine::NavMeshAgent> m_navAgent;
    engine::Vector3 m_navTarget{0.0f};
    CharacterState m_state = CharacterState::Idle;

    /// Idle; the model is loaded the first time.
    void Init();
    /// As Init, then walks to `targetPos` after a random 0.1–0.2 s.
    void Init(engine::Vector3 targetPos);
    /// Destination handler: walk there now.
    void PlayerController_onDestinationSet(engine::Vector3 targetPos);
    /// Takes a "Stickman" from the pool and attaches it under VisualParent.
    void LoadVisual();
    /// Stops and disables the agent (the pool's reset).
    void ResetToDefaults() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// True when `other` is the box that sets off an obstacle's motion, not the obstacle itself.
    static bool IsStartBox(const engine::Collider& other);

    void WalkTo(engine::Vector3 target);
    engine::SubscriptionId m_destinationSet = 0;
};
