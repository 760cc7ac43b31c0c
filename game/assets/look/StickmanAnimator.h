// Poses a stick figure from the parameters of the Animator on its object: a walk cycle while
// "Walk" is set, three idle poses blended by "IdleBlend" (0, 1, 2), a dance ("Dance"), a sad
// idle ("SadIdle"), a fall ("Fall" or "Falling"), a crouch ("JumpReady"), a jump ("Jump") and a
// landing ("Land"); "Idle" returns to idling. It consumes triggers as its transitions take them,
// plays at the Animator's speed and holds still while the Animator is disabled. It only turns
// the figure's joints; it never moves the figure.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/assets/look/StickmanPose.h"

namespace engine
{
class Animator;
class Transform;
} // namespace engine

/// The joints StickmanLook builds and StickmanAnimator turns.
struct StickmanJoints
{
    engine::Ref<engine::Transform> body;  ///< hips: height and squash
    engine::Ref<engine::Transform> torso; ///< lean and sway
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> shoulderL, shoulderR;
    engine::Ref<engine::Transform> hipL, hipR;
    float restHipHeight = 0.62f;
};

class StickmanAnimator : public engine::Component
{
public:
    enum class State
    {
        Idle,
        Walk,
        Dance,
        SadIdle,
        Fall,
        JumpReady,
        Jump,
        Land
    };

    StickmanJoints joints;
    float walkCyclesPerSecond = 1.9f;
    float blendRate = 12.0f; ///< how fast poses cross-fade (1/s)

    State CurrentState() const { return m_state; }
    const StickmanPose& CurrentPose() const { return m_pose; }
    /// Advances the pose by `seconds` (Update calls it with the frame time).
    void Tick(float seconds);

    void Awake() override;
    void Update() override;

private:
    StickmanPose TargetPose() const;
    void ChooseState(engine::Animator& animator);
    /// Turns the joints, resolved in StickmanJoints order (body, torso, head, shoulders, hips).
    void Apply(engine::Transform* const (&bones)[7]);

    engine::Ref<engine::Animator> m_animator;
    State m_state = State::Idle;
    StickmanPose m_pose;
    float m_phase = 0.0f;     ///< walk cycle, radians
    float m_stateTime = 0.0f; ///< seconds in the current state
    float m_time = 0.0f;
    float m_idleBlend = 0.0f;
    float m_seed = 0.0f; ///< per-figure offset so a crowd does not move in lockstep
};
