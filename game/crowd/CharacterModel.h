// The look of one crowd member (the pooled "Stickman"): drives the figure's animation parameters
// (walk, idle blend and the one-shot triggers) for the character that owns it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine
{
class Animator;
class GameObject;
class Material;
class SkinnedMeshRenderer;
} // namespace engine

class CharacterModel : public engine::Component
{
public:
    /// The animation state machine (set on the template).
    engine::Ref<engine::Animator> anim;
    /// The body renderer (set on the template).
    engine::Ref<engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    /// The owning character's object.
    engine::Ref<engine::GameObject> controller;

    static int idle();
    static int fall();
    static int sadIdle();
    static int jumpready();
    static int jump();
    static int falling();
    static int land();
    static int dance();

    void Awake() override;
    void Init(engine::GameObject* contrler);
    /// Routines stopped, one-shot triggers and flags cleared, "Idle" fired.
    void Reset();
    /// Eases "IdleBlend" to a random pose (0, 1 or 2) over 0.5 s.
    void CycleIdleAnim();
    void Walk(bool val);
    void Idle();
    void SadIdle();
    void Land();
    void Jump();
    void Dance();
    void SetJumpReady(bool val);
    void SetFall(bool value);
    void SetAnimSpeed(float val);
    void Disable();
    void Enable();
    void SetSkinMaterial(std::shared_ptr<engine::Material> mat);
    engine::Color GetSkinColor();
};
