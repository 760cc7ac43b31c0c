#include "game/assets/look/StickmanAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{
// The parameters the poser reads, by index into StickmanAnimator::m_ids.
enum Parameter
{
    kWalk,
    kIdleBlend,
    kIdle,
    kFall,
    kFalling,
    kSadIdle,
    kJumpReady,
    kJump,
    kLand,
    kDance,
    kParameters
};
struct ParameterName
{
    int hash;
    AnimatorParameterType type;
};
const ParameterName kNames[kParameters] = {
    {Animator::StringToHash("Walk"), AnimatorParameterType::Bool},
    {Animator::StringToHash("IdleBlend"), AnimatorParameterType::Float},
    {Animator::StringToHash("Idle"), AnimatorParameterType::Trigger},
    {Animator::StringToHash("Fall"), AnimatorParameterType::Bool},
    {Animator::StringToHash("Falling"), AnimatorParameterType::Bool},
    {Animator::StringToHash("SadIdle"), AnimatorParameterType::Trigger},
    {Animator::StringToHash("JumpReady"), AnimatorParameterType::Bool},
    {Animator::StringToHash("Jump"), AnimatorParameterType::Trigger},
    {Animator::StringToHash("Land"), AnimatorParameterType::Trigger},
    {Animator::StringToHash("Dance"), AnimatorParameterType::Trigger},
};

constexpr float kLandSeconds = 0.35f;

StickmanPose IdlePose(int which, float t)
{
    StickmanPose p;
    float breathe = std::sin(t * 2.2f);
    p.hipHeight = breathe * 0.006f;
    p.torsoPitch = 2.0f + breathe * 1.0f;
    switch (which)
    {
    case 0: // relaxed, arms hanging a little out
        p.armLRaise = p.armRRaise = 8.0f + breathe * 1.5f;
        p.armLSwing = p.armRSwing = 4.0f;
        p.legLSpread = p.legRSpread = 4.0f;
        break;
    case 1: // hands on hips
        p.armLRaise = p.armRRaise = 42.0f;
        p.armLSwing = p.armRSwing = -18.0f;
        p.legLSpread = p.legRSpread = 9.0f;
        p.torsoRoll = 3.0f;
        p.headPitch = -4.0f;
        break;
    default: // looking around, weight on one leg
        p.headYaw = std::sin(t * 0.9f) * 35.0f;
        p.torsoRoll = -4.0f;
        p.torsoYaw = std::sin(t * 0.9f) * 8.0f;
        p.armLRaise = 10.0f;
        p.armRRaise = 14.0f;
        p.armRSwing = 12.0f;
        p.legLSpread = 2.0f;
        p.legRSpread = 8.0f;
        p.legRSwing = 6.0f;
        break;
    }
    return p;
}
} // namespace

void StickmanAnimator::Awake()
{
    m_animator = GetComponent<Animator>();
    if (!m_animator)
    {
        m_animator = GetGameObject().GetComponentInParent<Animator>();
    }
    m_resolvedAt = ~std::uint64_t{0};
    // A stable offset per figure from its instance id: crowds do not step in lockstep.
    m_seed = static_cast<float>(GetInstanceID() % 997) * 0.618f;
    m_phase = m_seed;
    m_time = m_seed;
}

SkinnedMeshRenderer* StickmanAnimator::Skin() const { return m_skin.Get(); }

StickmanAnimator::~StickmanAnimator()
{
    // A skin still due to take the pose takes it now: it must not ask this poser later.
    if (SkinnedMeshRenderer* skin = m_skin.Get(); skin && skin == m_dueOn)
    {
        skin->TakePose();
    }
}

void StickmanAnimator::SetSkin(SkinnedMeshRenderer* skin)
{
    if (SkinnedMeshRenderer* old = m_skin.Get(); old && old == m_dueOn)
    {
        old->TakePose(); // it must not ask this poser later (even if handed over again below)
    }
    m_dueOn = nullptr; // the new skin is not yet due, even at an old one's address
    m_skin = skin;
    m_resolvedAt = ~std::uint64_t{0};
}

void StickmanAnimator::Resolve()
{
    const std::uint64_t now = Object::EndedCount();
    if (m_resolvedAt == now)
    {
        return;
    }
    m_animatorNow = m_animator.Get();
    m_skinNow = m_skin.Get();
    if (m_dueOn != m_skinNow)
    {
        m_dueOn = nullptr; // that skin is gone (a new one may stand at its address)
    }
    if (m_skinNow && m_skinNow->BoneCount() < static_cast<int>(StickmanBone::Count))
    {
        m_skinNow = nullptr; // not a figure's skin: nothing to turn
    }
    m_resolvedAt = now;
}

void StickmanAnimator::Update()
{
    Resolve();
    // Ask for the animator before reading it, so that in a large crowd the trip to memory overlaps
    // the work before it.
    Animator* animator = m_animatorNow;
    if (animator)
    {
        __builtin_prefetch(animator);
    }
    // Update runs only while this poser is active in the hierarchy, and its animator is on this
    // object or above it, so the animator's objects are active too: only its own switch counts.
    if (animator && !animator->IsEnabled())
    {
        return; // a disabled animator freezes the figure
    }
    Advance(Time::DeltaTime(), animator);
}

static_assert(kParameters == StickmanAnimator::kParameterCount);

void StickmanAnimator::ResolveParameters(const Animator& a)
{
    if (&a == m_idsOf && a.ParameterCount() == m_idsForCount)
    {
        return;
    }
    m_idsOf = &a;
    m_idsForCount = a.ParameterCount();
    for (int i = 0; i < kParameters; ++i)
    {
        m_ids[i] = a.ParameterId(kNames[i].hash, kNames[i].type);
    }
}

// A parameter of the wrong type has no id and goes by its hash, which reports it.
bool StickmanAnimator::Flag(const Animator& a, int parameter) const
{
    const AnimatorParameterId id = m_ids[parameter];
    const int hash = kNames[parameter].hash;
    return id.IsValid() ? a.GetBool(id) : a.HasParameter(hash) && a.GetBool(hash);
}

bool StickmanAnimator::Consume(Animator& a, int parameter) const
{
    const AnimatorParameterId id = m_ids[parameter];
    const int hash = kNames[parameter].hash;
    return id.IsValid() ? a.ConsumeTrigger(id) : a.HasParameter(hash) && a.ConsumeTrigger(hash);
}

bool StickmanAnimator::ChooseState(Animator& a)
{
    ResolveParameters(a);
    const State before = m_state;
    bool falling = Flag(a, kFall) || Flag(a, kFalling);
    if (falling)
    {
        m_state = State::Fall;
    }
    else if (m_state == State::Fall)
    {
        m_state = Consume(a, kLand) ? State::Land : State::Idle;
    }
    if (m_state != State::Fall)
    {
        if (m_state != State::Jump && Consume(a, kJump))
        {
            m_state = State::Jump;
        }
        else if (m_state == State::Jump)
        {
            if (Consume(a, kLand))
            {
                m_state = State::Land;
            }
        }
        else if (Flag(a, kJumpReady))
        {
            m_state = State::JumpReady;
        }
        else if (Flag(a, kWalk))
        {
            m_state = State::Walk;
        }
        else
        {
            if (m_state == State::Walk || m_state == State::JumpReady ||
                (m_state == State::Land && m_stateTime >= kLandSeconds))
            {
                m_state = State::Idle;
            }
            if (m_state != State::Land)
            {
                if (Consume(a, kIdle))
                {
                    m_state = State::Idle;
                }
                if (Consume(a, kDance))
                {
                    m_state = State::Dance;
                }
                else if (Consume(a, kSadIdle))
                {
                    m_state = State::SadIdle;
                }
            }
        }
    }
    const bool changed = m_state != before;
    if (changed)
    {
        m_stateTime = 0.0f;
    }
    if (const AnimatorParameterId id = m_ids[kIdleBlend]; id.IsValid())
    {
        m_idleBlend = std::clamp(a.GetFloat(id), 0.0f, 2.0f);
    }
    else if (a.HasParameter(kNames[kIdleBlend].hash))
    {
        m_idleBlend = std::clamp(a.GetFloat(kNames[kIdleBlend].hash), 0.0f, 2.0f);
    }
    return changed;
}

StickmanPose StickmanAnimator::TargetPose() const
{
    float t = m_time;
    switch (m_state)
    {
    case State::Idle:
    {
        int lo = static_cast<int>(std::floor(m_idleBlend));
        int hi = std::min(lo + 1, 2);
        return StickmanPose::Lerp(IdlePose(lo, t), IdlePose(hi, t), m_idleBlend - static_cast<float>(lo));
    }
    case State::Walk:
    {
        StickmanPose p;
        float s = std::sin(m_phase), c = std::cos(m_phase);
        p.legLSwing = s * 38.0f;
        p.legRSwing = -s * 38.0f;
        p.armLSwing = -s * 34.0f;
        p.armRSwing = s * 34.0f;
        p.armLRaise = p.armRRaise = 10.0f;
        p.hipHeight = std::abs(c) * 0.06f - 0.02f;
        p.torsoPitch = 9.0f;
        p.torsoYaw = s * 7.0f;
        p.torsoRoll = c * 2.0f;
        p.headPitch = -5.0f;
        return p;
    }
    case State::Dance:
    {
        StickmanPose p;
        float beat = t * 2.0f * 3.14159265f * 1.8f;
        float s = std::sin(beat);
        p.hipHeight = std::abs(std::sin(beat)) * 0.08f;
        p.torsoRoll = s * 12.0f;
        p.torsoYaw = std::sin(beat * 0.5f) * 20.0f;
        p.armLRaise = 140.0f + s * 25.0f;
        p.armRRaise = 140.0f - s * 25.0f;
        p.armLSwing = p.armRSwing = 10.0f;
        p.legLSpread = 10.0f + std::max(s, 0.0f) * 18.0f;
        p.legRSpread = 10.0f + std::max(-s, 0.0f) * 18.0f;
        p.headPitch = -8.0f;
        p.headYaw = -s * 10.0f;
        return p;
    }
    case State::SadIdle:
    {
        StickmanPose p;
        p.headPitch = 28.0f;
        p.torsoPitch = 14.0f + std::sin(t * 1.5f) * 1.5f;
        p.armLSwing = p.armRSwing = 14.0f;
        p.armLRaise = p.armRRaise = 3.0f;
        p.hipHeight = -0.02f;
        return p;
    }
    case State::Fall:
    {
        StickmanPose p;
        float f = t * 14.0f;
        p.armLRaise = 150.0f + std::sin(f) * 20.0f;
        p.armRRaise = 150.0f + std::sin(f + 1.7f) * 20.0f;
        p.legLSwing = std::sin(f * 0.8f) * 35.0f;
        p.legRSwing = -std::sin(f * 0.8f) * 35.0f;
        p.legLSpread = p.legRSpread = 14.0f;
        p.torsoPitch = -10.0f;
        p.headPitch = -20.0f;
        return p;
    }
    case State::JumpReady:
    {
        StickmanPose p;
        p.hipHeight = -0.12f;
        p.torsoPitch = 22.0f;
        p.armLSwing = p.armRSwing = -40.0f;
        p.armLRaise = p.armRRaise = 12.0f;
        p.legLSwing = p.legRSwing = 25.0f;
        p.squash = 0.9f;
        return p;
    }
    case State::Jump:
    {
        StickmanPose p;
        p.hipHeight = 0.05f;
        p.armLRaise = p.armRRaise = 160.0f;
        p.legLSwing = 30.0f;
        p.legRSwing = -20.0f;
        p.torsoPitch = -6.0f;
        p.headPitch = -12.0f;
        p.squash = 1.06f;
        return p;
    }
    case State::Land:
    {
        StickmanPose p;
        float k = std::clamp(m_stateTime / kLandSeconds, 0.0f, 1.0f);
        p.hipHeight = -0.1f * (1.0f - k);
        p.squash = 0.82f + 0.18f * k;
        p.armLRaise = p.armRRaise = 35.0f * (1.0f - k) + 8.0f;
        p.torsoPitch = 12.0f * (1.0f - k);
        return p;
    }
    }
    return {};
}

void StickmanAnimator::Tick(float seconds)
{
    Resolve();
    Animator* animator = m_animatorNow;
    if (animator && !animator->IsActiveAndEnabled())
    {
        return; // a disabled animator freezes the figure
    }
    Advance(seconds, animator);
}

void StickmanAnimator::Advance(float seconds, Animator* animator)
{
    float dt = seconds * (animator ? std::max(animator->GetSpeed(), 0.0f) : 1.0f);
    // A choice of state reads the parameters, the state and (landing only) the time in it. One that
    // kept the state, with no parameter written since, would keep it again: in a walking crowd the
    // parameters, a cache line of their own, are then not read at all.
    if (animator && (animator != m_choseWith || animator->ChangeStamp() != m_choseAt || !m_choiceKeptState ||
                     m_state == State::Land))
    {
        m_choseWith = animator;
        m_choseAt = animator->ChangeStamp();
        m_choiceKeptState = !ChooseState(*animator);
    }
    m_time += dt;
    m_stateTime += dt;
    if (m_state == State::Walk)
    {
        m_phase = std::fmod(m_phase + dt * walkCyclesPerSecond * 2.0f * 3.14159265f, 2.0f * 3.14159265f);
    }
    float k = 1.0f - std::exp(-blendRate * dt);
    m_pose = StickmanPose::Lerp(m_pose, TargetPose(), k);
    // The bones take the pose when they are read (in a frame that draws the figure), not here.
    if (m_skinNow && m_dueOn != m_skinNow)
    {
        m_dueOn = m_skinNow;
        m_skinNow->PoseWhenRead(this);
    }
}

void StickmanAnimator::PoseBones(SkinnedMeshRenderer& skin)
{
    if (&skin == m_dueOn)
    {
        m_dueOn = nullptr;
    }
    Apply(skin);
}

void StickmanAnimator::Apply(SkinnedMeshRenderer& skin) const
{
    const StickmanPose& p = m_pose;
    const auto bone = [](StickmanBone b) { return static_cast<int>(b); };
    skin.SetBoneLocalPosition(bone(StickmanBone::Hips), Vector3(0.0f, restHipHeight + p.hipHeight, 0.0f));
    const float squash = std::max(p.squash, 0.1f);
    skin.SetBoneLocalScale(bone(StickmanBone::Hips),
                           Vector3(1.0f / std::sqrt(squash), p.squash, 1.0f / std::sqrt(squash)));
    // Limbs hang along −Y: a swing forward turns them towards +Z (a negative angle about X in
    // this left-handed frame), a raise turns the left limb towards −X and the right towards +X.
    skin.SetBoneLocalRotation(bone(StickmanBone::Torso),
                              StickmanPose::JointRotation(p.torsoPitch, p.torsoYaw, p.torsoRoll));
    skin.SetBoneLocalRotation(bone(StickmanBone::Head), StickmanPose::JointRotation(p.headPitch, p.headYaw, 0.0f));
    skin.SetBoneLocalRotation(bone(StickmanBone::ShoulderL),
                              StickmanPose::JointRotation(-p.armLSwing, 0.0f, -p.armLRaise));
    skin.SetBoneLocalRotation(bone(StickmanBone::ShoulderR),
                              StickmanPose::JointRotation(-p.armRSwing, 0.0f, p.armRRaise));
    skin.SetBoneLocalRotation(bone(StickmanBone::HipL), StickmanPose::JointRotation(-p.legLSwing, 0.0f, -p.legLSpread));
    skin.SetBoneLocalRotation(bone(StickmanBone::HipR), StickmanPose::JointRotation(-p.legRSwing, 0.0f, p.legRSpread));
}
