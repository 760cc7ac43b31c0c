/*
 * Builds the effect objects of play from components and primitive meshes. Register puts three
 * pooled effects into the resource table under their paths and names those paths to the pool,
 * while the finish confetti and the launch flame are added straight onto objects the caller
 * already has. The particle systems here have playOnAwake off, so each waits for a component or a
 * caller to start it. The gem pieces are the part that needs physics: their layer is set while
 * they are built, and Register decides what that layer ignores.
 */
#include "game/assets/prefabs/EffectPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "game/assets/prefabs/PlayPrefabs.h"
#include "game/effects/DollarFX.h"
#include "game/effects/FinishLineConfetti.h"
#include "game/effects/Fragments.h"
#include "game/effects/KnockOutPuff.h"
#include "game/effects/ParticleCameraSpace.h"
#include "game/effects/ParticlePlayTimed.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

using namespace engine;

namespace
{
// With a rate of zero, the puff is a single burst of 14 particles at time 0. The longest particle
// life equals the system's duration, so no particle outlives one play. KnockOutPuff::kLifeSeconds
// feeds both values; changing it keeps them in step.
void BuildPuff(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::FX));
    root.AddComponent<PoolItem>()->minCount = 6;
    auto* ps = root.AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    ps->duration = KnockOutPuff::kLifeSeconds;
    ps->bursts = {{0.0f, 14}};
    ps->shape = EmitShape::Hemisphere;
    ps->radius = 0.3f;
    ps->startSpeed = {1.5f, 3.0f};
    ps->startSize = {0.35f, 0.6f};
    ps->startLifetime = {0.4f, KnockOutPuff::kLifeSeconds};
    ps->sizeOverLifetimeEnd = 1.8f;
    ps->startColorA = Color(1.0f, 1.0f, 1.0f, 0.9f);
    ps->startColorB = Color(0.75f, 0.85f, 1.0f, 0.8f);
    root.AddComponent<ParticlePlayTimed>(); // plays as soon as the puff is taken from the pool
    root.AddComponent<KnockOutPuff>();
}

void BuildDollar(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::FX));
    root.AddComponent<PoolItem>()->minCount = 4;
    // A green coin standing up, its sign on both faces.
    GameObject* coin = GameObject::Create("Coin", &root.GetTransform());
    // The quarter turn about X lays the cylinder's axis along Z, so the round faces look forward
    // and back.
    coin->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    coin->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Cylinder(0.32f, 0.08f, 20));
    auto* mr = coin->AddComponent<MeshRenderer>();
    mr->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, Color(0.30f, 0.80f, 0.36f, 1.0f)));
    for (float side : {-1.0f, 1.0f})
    {
        GameObject* sign = GameObject::Create("Sign", &root.GetTransform());
        // Half the coin's 0.08 thickness is 0.04, so at 0.05 the text floats just clear of the
        // face and is not buried in it.
        sign->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.05f * side});
        // The sign on the +Z side is turned half round to face outward; the one on the -Z side
        // already does.
        sign->GetTransform().SetLocalEulerAngles({0.0f, side > 0.0f ? 180.0f : 0.0f, 0.0f});
        auto* text = sign->AddComponent<TextLabel>();
        text->fontSize = 5.0f;
        text->color = Color(0.90f, 1.0f, 0.85f, 1.0f);
        text->SetText("$");
    }
    // The effect is handed the coin's renderer only; the two signs are not passed to it.
    root.AddComponent<DollarFX>()->mr = mr;
}

void BuildGemFragments(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::FX));
    root.AddComponent<PoolItem>()->minCount = 3;
    // One mesh and one material serve all the pieces of a burst. The sphere's radius, 0.09, is
    // repeated in the collider below, so change both together.
    auto mesh = MeshPrimitives::Sphere(0.09f, 5, 2);
    auto material = std::make_shared<Material>(ShaderKind::Toon, Color(0.78f, 0.30f, 1.0f, 1.0f));
    for (int i = 0; i < EffectPrefabs::kGemPieces; ++i)
    {
        GameObject* piece = GameObject::Create("Piece", &root.GetTransform());
        // The layer is set on each piece, as that is the object with the collider; setting it on
        // the root would not reach the children.
        piece->SetLayer(EffectPrefabs::kEffectsLayer);
        piece->AddComponent<MeshFilter>()->SetMesh(mesh);
        piece->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        piece->AddComponent<SphereCollider>()->SetRadius(0.09f);
        piece->AddComponent<Rigidbody>()->SetMass(0.05f);
    }
    root.AddComponent<Fragments>(); // places the pieces on its start sphere
}

// Makes one side's confetti and returns its system, so the caller can hand it to the component
// that plays it. Two bursts, 40 pieces at once and 25 a quarter second later, give 65 in all; the
// last of them is gone by 0.25 + 2.4 = 2.65 seconds.
ParticleSystem* Confetti(Transform& parent, const char* name, Vector3 pos, float tilt, Color a, Color b)
{
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, tilt});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = false;
    ps->duration = 2.5f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 40}, {0.25f, 25}};
    ps->shape = EmitShape::Cone;
    ps->angle = 20.0f;
    ps->radius = 0.2f;
    ps->startSpeed = {7.0f, 11.0f};
    ps->startSize = {0.18f, 0.32f};
    ps->startLifetime = {1.6f, 2.4f};
    ps->gravityModifier = 0.55f;
    ps->startColorA = a;
    ps->startColorB = b;
    // The end alpha of zero lets the pieces fade out instead of vanishing at the end of their
    // life.
    ps->colorOverLifetimeEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
    ps->sprite = ParticleSprite::Square;
    go->AddComponent<ParticleCameraSpace>(); // the bursts stay in view while the camera glides
    return ps;
}
} // namespace

void EffectPrefabs::AddFinishConfetti(GameObject& rocket)
{
    Transform& t = rocket.GetTransform();
    auto* confetti = rocket.AddComponent<FinishLineConfetti>();
    // A turn of -25 degrees about Z leans the upward cone towards +X. The left burst therefore
    // leans inward over the rocket, and the right one mirrors it with +25.
    confetti->LeftFX = Confetti(t, "ConfettiLeft", {-2.6f, 0.3f, 0.0f}, -25.0f, Color(1.0f, 0.30f, 0.55f, 1.0f),
                                Color(1.0f, 0.85f, 0.15f, 1.0f));
    confetti->RightFX = Confetti(t, "ConfettiRight", {2.6f, 0.3f, 0.0f}, 25.0f, Color(0.20f, 0.80f, 1.0f, 1.0f),
                                 Color(0.35f, 1.0f, 0.45f, 1.0f));
}

ParticleSystem& EffectPrefabs::AddLaunchFlame(GameObject& launchFX)
{
    GameObject* go = GameObject::Create("Flame", &launchFX.GetTransform());
    go->GetTransform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f}); // the cone points down
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    // At 90 particles a second, each living 0.25 to 0.5 seconds, about 34 are alive at a time.
    // Raising the rate or the lifetimes raises that number in proportion.
    ps->rateOverTime = 90.0f;
    ps->shape = EmitShape::Cone;
    ps->angle = 10.0f;
    ps->radius = 0.45f;
    ps->startSpeed = {5.0f, 8.0f};
    ps->startSize = {0.6f, 1.0f};
    ps->startLifetime = {0.25f, 0.5f};
    ps->sizeOverLifetimeEnd = 0.3f;
    ps->startColorA = Color(1.0f, 0.85f, 0.30f, 1.0f);
    ps->startColorB = Color(1.0f, 0.50f, 0.10f, 1.0f);
    ps->colorOverLifetimeEnd = Color(1.0f, 0.25f, 0.05f, 0.0f);
    ps->simulationSpace = SimulationSpace::World; // a trail below the climbing rocket
    ps->additive = true;
    return *ps;
}

void EffectPrefabs::Register(ObjectPool& pool)
{
    LayerMask::SetLayerName(kEffectsLayer, "Effects");
    // The effects layer is in its own list, so pieces of a burst pass through each other too.
    // Layers not listed keep their setting, which is how the pieces still land on the environment
    // layer. A new layer that fragments should pass through has to be added here.
    for (int layer : {PlayPrefabs::kCharactersLayer, PlayPrefabs::kTriggersLayer, kEffectsLayer})
    {
        Physics::IgnoreLayerCollision(kEffectsLayer, layer);
    }
    const std::pair<const char*, void (*)(GameObject&)> prefabs[] = {
        {kKnockOutPuffPath, BuildPuff}, {kDollarFXPath, BuildDollar}, {kGemFragmentsPath, BuildGemFragments}};
    for (const auto& [path, build] : prefabs)
    {
        // The pool is given only a path, so the builder is registered under it first.
        Resources::RegisterPrefab(path, build);
        pool.AddAsset(path);
    }
}
