/*
 * Translates a character's requests into parameters of its Animator. Walking, jump readiness and
 * falling are booleans that hold until changed, while idle, sad idle, land, jump and dance are
 * triggers. Reset returns a reused figure to idle, and CycleIdleAnim then varies the idle pose so
 * that a crowd does not move as one. Calls that need the animator or the renderer do nothing when
 * it is absent.
 */
#include "game/crowd/CharacterModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenService.h"

using namespace engine;

// The name is hashed on the first call and the static result is shared by all models; the
// functions below work the same way.
int CharacterModel::idle()
{
    static const int h = Animator::StringToHash("Idle");
    return h;
}
int CharacterModel::fall()
{
    static const int h = Animator::StringToHash("Fall");
    return h;
}
int CharacterModel::sadIdle()
{
    static const int h = Animator::StringToHash("SadIdle");
    return h;
}
int CharacterModel::jumpready()
{
    static const int h = Animator::StringToHash("JumpReady");
    return h;
}
int CharacterModel::jump()
{
    static const int h = Animator::StringToHash("Jump");
    return h;
}
int CharacterModel::falling()
{
    static const int h = Animator::StringToHash("Falling");
    return h;
}
int CharacterModel::land()
{
    static const int h = Animator::StringToHash("Land");
    return h;
}
int CharacterModel::dance()
{
    static const int h = Animator::StringToHash("Dance");
    return h;
}

void CharacterModel::Awake()
{
    // An animator set on the template wins; the component lookup is only the fallback.
    if (!anim)
    {
        anim = GetComponent<Animator>();
    }
    if (anim)
    {
        anim->SetTrigger(idle());
    }
}

void CharacterModel::Init(GameObject* contrler)
{
    controller = contrler;
    Reset();
    CycleIdleAnim();
}

void CharacterModel::Reset()
{
    StopAllRoutines();
    if (!anim)
    {
        return;
    }
    // Triggers still pending from earlier use are cleared before Idle is fired, so they cannot
    // compete with it.
    anim->ResetTrigger(land());
    anim->ResetTrigger(dance());
    anim->ResetTrigger(jump());
    anim->SetBool(jumpready(), false);
    anim->SetBool(fall(), false);
    anim->SetTrigger(idle());
}

void CharacterModel::CycleIdleAnim()
{
    if (!anim)
    {
        return;
    }
    // The integer range leaves out its upper bound, so the pick is 0, 1 or 2, made a float for the
    // blend parameter.
    const float pick = static_cast<float>(Random::Range(0, 3));
    static const int idleBlend = Animator::StringToHash("IdleBlend");
    // Easing starts from the present blend value, so the pose does not jump; if the pick equals
    // it, nothing visibly changes.
    const float current = anim->GetFloat(idleBlend);
    // The callback holds its own Ref to the animator instead of this, and each step checks it, so
    // a tween that outlives the animator does nothing.
    Ref<Animator> a = anim;
    Tweens::Value(current, pick, 0.5f,
                  [a](float v)
                  {
                      if (Animator* animator = a.Get())
                      {
                          animator->SetFloat(idleBlend, v);
                      }
                  })
        .SetTarget(this);
}

void CharacterModel::Walk(bool val)
{
    static const int walk = Animator::StringToHash("Walk");
    if (Animator* a = anim.Get())
    {
        a->SetBool(walk, val);
    }
}

void CharacterModel::Idle()
{
    if (anim)
    {
        anim->SetTrigger(idle());
    }
}

void CharacterModel::SadIdle()
{
    if (anim)
    {
        anim->SetTrigger(sadIdle());
    }
}

void CharacterModel::Land()
{
    if (anim)
    {
        anim->SetTrigger(land());
    }
}

void CharacterModel::Jump()
{
    if (anim)
    {
        // A landing still pending must not cut the new jump short.
        anim->ResetTrigger(land());
        anim->SetTrigger(jump());
    }
}

void CharacterModel::Dance()
{
    if (anim)
    {
        // Reset, Awake and Idle may have left the idle trigger pending, which could pull the
        // figure out of the dance.
        anim->ResetTrigger(idle());
        anim->SetTrigger(dance());
    }
}

void CharacterModel::SetJumpReady(bool val)
{
    if (anim)
    {
        anim->SetBool(jumpready(), val);
    }
}

void CharacterModel::SetFall(bool value)
{
    if (anim)
    {
        anim->SetBool(fall(), value);
    }
}

void CharacterModel::SetAnimSpeed(float val)
{
    if (anim)
    {
        anim->SetSpeed(val);
    }
}

void CharacterModel::Disable()
{
    if (anim)
    {
        anim->SetEnabled(false);
    }
}

void CharacterModel::Enable()
{
    if (anim)
    {
        anim->SetEnabled(true);
    }
}

void CharacterModel::SetSkinMaterial(std::shared_ptr<Material> mat)
{
    if (m_skinnedMeshRenderer)
    {
        m_skinnedMeshRenderer->SetSharedMaterial(std::move(mat));
    }
}

Color CharacterModel::GetSkinColor()
{
    // White stands in when there is no renderer to ask.
    return m_skinnedMeshRenderer ? m_skinnedMeshRenderer->GetMaterial().GetColor("_Color") : Color::White();
}
