#include "game/assets/look/StickmanLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/assets/look/StickmanAnimator.h"

#include <map>
#include <tuple>

using namespace engine;

namespace
{
struct Meshes
{
    std::shared_ptr<Mesh> head = MeshPrimitives::Sphere(0.24f, 14, 10);
    std::shared_ptr<Mesh> torso = MeshPrimitives::Capsule(0.19f, 0.72f, 12, 6);
    std::shared_ptr<Mesh> arm = MeshPrimitives::Capsule(0.085f, 0.58f, 8, 4);
    std::shared_ptr<Mesh> leg = MeshPrimitives::Capsule(0.105f, 0.70f, 8, 4);
    std::shared_ptr<Mesh> shadow = MeshPrimitives::Disc(0.42f, 14);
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

GameObject* Part(const char* name, Transform& parent, const Vector3& localPos)
{
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(localPos);
    return go;
}

void Show(GameObject* go, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material)
{
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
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
    const Meshes& m = SharedMeshes();
    auto skin = SkinMaterial(color);
    GameObject* root = GameObject::Create("Stickman", parent);
    auto* animator = root->AddComponent<Animator>();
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

    StickmanJoints joints;
    GameObject* body = Part("Hips", root->GetTransform(), {0, 0.70f, 0});
    joints.restHipHeight = 0.70f;
    GameObject* torso = Part("Torso", body->GetTransform(), {0, 0, 0});
    Show(Part("TorsoMesh", torso->GetTransform(), {0, 0.36f, 0}), m.torso, skin);
    GameObject* head = Part("Head", torso->GetTransform(), {0, 0.78f, 0});
    Show(Part("HeadMesh", head->GetTransform(), {0, 0.2f, 0}), m.head, skin);
    GameObject* shoulderL = Part("ShoulderL", torso->GetTransform(), {-0.25f, 0.6f, 0});
    GameObject* shoulderR = Part("ShoulderR", torso->GetTransform(), {0.25f, 0.6f, 0});
    Show(Part("ArmL", shoulderL->GetTransform(), {0, -0.27f, 0}), m.arm, skin);
    Show(Part("ArmR", shoulderR->GetTransform(), {0, -0.27f, 0}), m.arm, skin);
    GameObject* hipL = Part("HipL", body->GetTransform(), {-0.11f, 0.02f, 0});
    GameObject* hipR = Part("HipR", body->GetTransform(), {0.11f, 0.02f, 0});
    Show(Part("LegL", hipL->GetTransform(), {0, -0.34f, 0}), m.leg, skin);
    Show(Part("LegR", hipR->GetTransform(), {0, -0.34f, 0}), m.leg, skin);
    Show(Part("Shadow", root->GetTransform(), {0, 0.015f, 0}), m.shadow, ShadowMaterial());

    joints.body = &body->GetTransform();
    joints.torso = &torso->GetTransform();
    joints.head = &head->GetTransform();
    joints.shoulderL = &shoulderL->GetTransform();
    joints.shoulderR = &shoulderR->GetTransform();
    joints.hipL = &hipL->GetTransform();
    joints.hipR = &hipR->GetTransform();
    auto* poser = root->AddComponent<StickmanAnimator>();
    poser->joints = joints;
    animator->SetTrigger("Idle");
    poser->Tick(0.0f);
    return root;
}
