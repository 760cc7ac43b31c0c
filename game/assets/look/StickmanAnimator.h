// Poses a stick figure from the parameters of the Animator on its object: a walk cycle while
// "Walk" is set, three idle poses blended by "IdleBlend" (0, 1, 2), a dance ("Dance"), a sad
// idle ("SadIdle"), a fall ("Fall" or "Falling"), a crouch ("JumpReady"), a jump ("Jump") and a
// landing ("Land"); "Idle" returns to idling. It consumes triggers as its transitions take them,
// plays at the Animator's speed and holds still while the Animator is disabled. It only turns
// the bones of the figure's skin, and only when they are read (the skin asks it for the pose it
// left, in the frames that draw the figure); it never moves the figure.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/assets/look/StickmanPose.h"

#include <cstdint>

/// The bones of the figure's skin, in the order StickmanLook adds them and StickmanAnimator turns them.
enum class StickmanBone
{
    Hips,  ///< height and squash
    Torso, ///< lean and sway
    Head,
    ShoulderL,
    ShoulderR,
    HipL,
    HipR,
    Count
};

class StickmanAnimator : public engine::Component, public engine::SkinPoser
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

    /// The number of animator parameters the poser reads.
    static constexpr int kParameterCount = 10;

    /// The skin whose bones this poser turns (null: none; a skin of fewer bones than
    /// StickmanBone::Count is left alone).
    engine::SkinnedMeshRenderer* Skin() const;
    void SetSkin(engine::SkinnedMeshRenderer* skin);
    float restHipHeight = 0.70f; ///< the hips bone's height at rest
    float walkCyclesPerSecond = 1.9f;
    float blendRate = 12.0f; ///< how fast poses cross-fade (1/s)

    State CurrentState() const { return m_state; }
    const StickmanPose& CurrentPose() const { return m_pose; }
    /// Advances the pose by `seconds` (Update calls it with the frame time).
    void Tick(float seconds);

    ~StickmanAnimator() override;
    void Awake() override;
    void Update() override;
    /// Writes the current pose into `skin`'s bones (asked by the skin when they are read).
    void PoseBones(engine::SkinnedMeshRenderer& skin) override;

private:
    StickmanPose TargetPose() const;
    /// Chooses the state from the animator's parameters; true when it changed.
    bool ChooseState(engine::Animator& animator);
    /// Looks the parameters' ids up again when the animator has gained parameters since.
    void ResolveParameters(const engine::Animator& animator);
    bool Flag(const engine::Animator& animator, int parameter) const;
    bool Consume(engine::Animator& animator, int parameter) const;
    /// Follows the animator's and the skin's references again when an object has ended since
    /// they were last followed (in a large crowd each one followed is a trip to memory).
    void Resolve();
    /// Tick's work once the animator (null: none) is known to be on.
    void Advance(float seconds, engine::Animator* animator);
    /// Turns the skin's bones to the pose.
    void Apply(engine::SkinnedMeshRenderer& skin) const;

    // What a frame reads first, together (in a large crowd each cache line is a trip to memory);
    // what it does not read after it.
    engine::Animator* m_animatorNow = nullptr;        ///< m_animator followed, while m_resolvedAt holds
    engine::SkinnedMeshRenderer* m_skinNow = nullptr; ///< m_skin followed, while m_resolvedAt holds
    std::uint64_t m_resolvedAt = ~std::uint64_t{0};   ///< Object::EndedCount() when they were followed
    // The last choice of state: the animator it read (compared only) and its change stamp just
    // before, and whether it left the state as it was.
    const engine::Animator* m_choseWith = nullptr;
    std::uint64_t m_choseAt = 0;
    bool m_choiceKeptState = false;
    /// The skin that is to take this poser's pose when next read (compared only: a skin that
    /// ended is never followed), or null once it has taken it.
    const engine::SkinnedMeshRenderer* m_dueOn = nullptr;
    State m_state = State::Idle;
    float m_phase = 0.0f;     ///< walk cycle, radians
    float m_stateTime = 0.0f; ///< seconds in the current state
    float m_time = 0.0f;
    float m_idleBlend = 0.0f;
    StickmanPose m_pose;

    engine::Ref<engine::SkinnedMeshRenderer> m_skin;
    engine::Ref<engine::Animator> m_animator;
    engine::AnimatorParameterId m_ids[kParameterCount]; ///< an invalid id: missing or of another type
    const engine::Animator* m_idsOf = nullptr;          ///< compared only, never followed
    int m_idsForCount = -1;                             ///< that animator's parameter count then
    float m_seed = 0.0f;                                ///< per-figure offset so a crowd does not move in lockstep
};
