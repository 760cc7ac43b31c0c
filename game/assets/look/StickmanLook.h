// Builds the stick figure ("Stickman" model) on one object: a head, a torso, two arms and two legs
// from a few shared primitives, each carried by a bone of the object's SkinnedMeshRenderer, a soft
// shadow disc, an Animator with the model's parameters and a StickmanAnimator that poses the bones.
// Figures share meshes and one material per colour, so a crowd draws in a handful of instanced
// calls. Builds objects only; it never moves them.
#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class GameObject;
class Material;
class Transform;
} // namespace engine

namespace StickmanLook
{
/// Height of a standing figure, world units (at scale 1).
inline constexpr float kHeight = 1.7f;

/// A new figure of `color` as the last child of `parent` (null: a root object), standing on its
/// object's origin and facing +Z. Its Animator has "Walk", "IdleBlend", "Idle", "Fall",
/// "Falling", "SadIdle", "JumpReady", "Jump", "Land" and "Dance"; "Idle" is fired once.
engine::GameObject* Build(engine::Transform* parent, const engine::Color& color);
/// Makes `root` a figure of `color`, as Build does: the skin with its bones, the shadow, the
/// Animator and the poser become `root`'s own; it gains no children.
void Dress(engine::GameObject& root, const engine::Color& color);
/// The body material shared by every figure of `color` (its "_Color" is the skin colour).
std::shared_ptr<engine::Material> SkinMaterial(const engine::Color& color);
} // namespace StickmanLook
