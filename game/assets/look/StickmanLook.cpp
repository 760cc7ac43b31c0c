#include "game/assets/look/StickmanLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/assets/look/StickmanAnimator.h"

#include <map>
#include <tuple>

using namespace engine;

namespace
{
constexpr float kRestHipHeight = 0.70f;

/// `mesh` moved by `offset`, so a part hangs from its bone's own origin.
std::shared_ptr<Mesh> Hung(const std::shared_ptr<Mesh>& mesh, const char* name, const Vector3& offset)
{
    auto hung = std::make_shared<Mesh>(name);
    hung->Append(*mesh, glm::translate(Matrix4(1.0f), offset));
    return hung;
}

// Each part's mesh is placed where it hangs from its bone: the torso rises from the hips, the head
// sits above the neck, the limbs hang below the shoulders and hips, the shadow lies just above the
// ground. Each bone then carries its own part and turns it as it turns.
struct Meshes
{
    std::shared_ptr<Mesh> head = Hung(MeshPrimitives::Sphere(0.24f, 14, 10), "StickmanHead", {0, 0.2f, 0});
    std::shared_ptr<Mesh> torso = Hung(MeshPrimitives::Capsule(0.19f, 0.72f, 12, 6), "StickmanTorso", {0, 0.36f, 0});
    std::shared_ptr<Mesh> arm = Hung(MeshPrimitives::Capsule(0.085f, 0.58f, 8, 4), "StickmanArm", {0, -0.27f, 0});
    std::shared_ptr<Mesh> leg = Hung(MeshPrimitives::Capsule(0.105f, 0.70f, 8, 4), "StickmanLeg", {0, -0.34f, 0});
    std::shared_ptr<Mesh> shadow = Hung(MeshPrimitives::Disc(0.42f, 14), "StickmanShadow", {0, 0.015f, 0});
};

const Meshes& SharedMeshes()
{
    static Meshes meshes;
    return meshes;
}

std::shared_ptr<Material> ShadowMaterial()
{
    static auto material = []
    {
        auto m = std::make_shared<Material>(ShaderKind::Unlit, Color(0.02f, 0.08f, 0.2f, 1.0f));
        m->name = "StickmanShadow";
        m->SetQueue(RenderQueue::Transparent);
        m->SetFloat("_Alpha", 0.22f);
        return m;
    }();
    return material;
}

} // namespace

std::shared_ptr<Material> StickmanLook::SkinMaterial(const Color& color)
{
    static std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> cache;
    auto key = std::make_tuple(color.r, color.g, color.b, color.a);
    auto& slot = cache[key];
    if (!slot)
    {
        slot = std::make_shared<Material>(ShaderKind::Lit, color);
        slot->name = "StickmanSkin";
        slot->SetFloat("_Glossiness", 0.8f);
    }
    return slot;
}

GameObject* StickmanLook::Build(Transform* parent, const Color& color)
{
    GameObject* root = GameObject::Create("Stickman", parent);
    Dress(*root, color);
    return root;
}

void StickmanLook::Dress(GameObject& root, const Color& color)
{
    const Meshes& m = SharedMeshes();
    auto material = SkinMaterial(color);
    auto* animator = root.AddComponent<Animator>();
    animator->AddParameter("Walk", AnimatorParameterType::Bool);
    animator->AddParameter("IdleBlend", AnimatorParameterType::Float);
    for (const char* trigger : {"Idle", "SadIdle", "Jump", "Land", "Dance"})
    {
        animator->AddParameter(trigger, AnimatorParameterType::Trigger);
    }
    for (const char* flag : {"Fall", "Falling", "JumpReady"})
    {
        animator->AddParameter(flag, AnimatorParameterType::Bool);
    }

    // The bones in StickmanBone order: the limbs hang from the torso and the hips.
    auto* skin = root.AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMaterial(material);
    const int hips = skin->AddBone(-1, {0, kRestHipHeight, 0});
    const int torso = skin->AddBone(hips, {0, 0, 0}, m.torso);
    skin->AddBone(torso, {0, 0.78f, 0}, m.head);
    skin->AddBone(torso, {-0.25f, 0.6f, 0}, m.arm);
    skin->AddBone(torso, {0.25f, 0.6f, 0}, m.arm);
    skin->AddBone(hips, {-0.11f, 0.02f, 0}, m.leg);
    skin->AddBone(hips, {0.11f, 0.02f, 0}, m.leg);
    root.AddComponent<MeshFilter>()->SetMesh(m.shadow);
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(ShadowMaterial());

    auto* poser = root.AddComponent<StickmanAnimator>();
    poser->restHipHeight = kRestHipHeight;
    poser->SetSkin(skin);
    animator->SetTrigger("Idle");
    poser->Tick(0.0f);
}
