/*
 * Builds the pooled objects of play and sets up their physics layers. Register pairs each prefab
 * path with a builder function, stores it in Resources and adds the path to the pool; a builder
 * then fills an empty root with its components. Builders that use ready-made looks create the look
 * first and then wire its parts into the game component. The character and its stickman model are
 * separate prefabs, each with its own pool count. ConfigureLayers names the layers that the
 * builders put their objects on.
 */
#include "game/assets/prefabs/PlayPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/look/PlayLook.h"
#include "game/assets/look/StickmanLook.h"
#include "game/assets/prefabs/EffectPrefabs.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterModel.h"
#include "game/crowd/FinalDestination.h"
#include "game/crowd/Gate.h"
#include "game/crowd/PlayerController.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

using namespace engine;

namespace
{
/// Walking speed of a character, world units per second.
constexpr float kCharacterSpeed = 5.0f;
/// Characters made when the pool fills (more are made on demand).
constexpr int kPooledCharacters = 30;

// Gives the root its tag and pool count. The item is returned so a caller can set further pool
// options, as BuildStickman does.
PoolItem& Pooled(GameObject& root, GameTags tag, int minCount)
{
    root.SetTag(Tags::GetTagFor(tag));
    auto* item = root.AddComponent<PoolItem>();
    item->minCount = minCount;
    return *item;
}

void BuildPlayer(GameObject& root)
{
    Pooled(root, GameTags::Player, 1);
    root.AddComponent<PlayerController>();
}

void BuildCharacter(GameObject& root)
{
    Pooled(root, GameTags::Player, kPooledCharacters);
    root.SetLayer(PlayPrefabs::kCharactersLayer);
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->SetSpeed(kCharacterSpeed);
    agent->SetAcceleration(20.0f);
    agent->SetRadius(0.3f);
    agent->SetHeight(1.7f);
    // The agent counts as arrived within 0.2 units of its goal, so a crowd sharing one goal need
    // not fight for the exact point.
    agent->SetStoppingDistance(0.2f);
    agent->SetAngularSpeed(720.0f);
    agent->SetObstacleAvoidance(ObstacleAvoidance::Medium);
    agent->SetEnabled(false); // enabled when a destination is given
    // The touch body is thinner than the walking radius, so neighbours in a packed crowd (kept
    // 0.6 apart by avoidance) do not overlap and the physics world has no pairs to sift among them.
    auto* body = root.AddComponent<CapsuleCollider>();
    // Two neighbours 0.6 apart take up 0.2 each of that distance, which leaves a gap of 0.2
    // between their bodies. A radius of 0.3 or more would close it.
    body->SetRadius(0.2f);
    body->SetHeight(1.7f);
    // Half of the 1.7 height, so the capsule reaches from the pivot at the feet to 1.7. Change
    // both together, and the agent's height with them.
    body->SetCenter({0.0f, 0.85f, 0.0f});
    body->SetIsTrigger(true);
    auto* rb = root.AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body follows the transform that the agent moves; forces
    // and falling would otherwise compete with the agent.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    // An empty holder for the model, which is not built here because the stickman is pooled on its
    // own.
    GameObject* visual = GameObject::Create("Visual", &root.GetTransform());
    auto* cc = root.AddComponent<CharacterController>();
    cc->VisualParent = visual;
}

void BuildStickman(GameObject& root)
{
    // The model stays attached to its character across level loads; only an explicit return takes it.
    Pooled(root, GameTags::Character, kPooledCharacters).forceReturnOnly = true;
    // Must run before the lookups below: the Animator and the SkinnedMeshRenderer are not added in
    // this function, so they have to come from Dress.
    StickmanLook::Dress(root, LookPalette::kCharacterBlue);
    auto* model = root.AddComponent<CharacterModel>();
    model->anim = root.GetComponent<Animator>();
    model->m_skinnedMeshRenderer = root.GetComponent<SkinnedMeshRenderer>();
}

// Prepares a road without any points. The mesh takes its shape from the spline on the same object,
// so whoever uses the road sets the points there.
void BuildSplinePath(GameObject& root)
{
    Pooled(root, GameTags::EnvBlock, 1);
    auto* spline = root.AddComponent<Spline>();
    spline->SetType(SplineType::CatmullRom);
    auto* mesh = root.AddComponent<SplineMesh>();
    mesh->SetSpline(spline);
    mesh->GetChannel(0).SetOffset({0.0f, 0.04f}); // just above the platform tops, so the road shows
    root.AddComponent<MeshFilter>();
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(EnvironmentLook::PathMaterial());
    root.AddComponent<SplineMeshView>();
    root.AddComponent<NavMeshSurface>();
}

void BuildRocket(GameObject& root)
{
    // This tag is a plain string and not a GameTags value, so the Pooled helper does not fit and
    // the pool item is added by hand.
    root.SetTag("Destination");
    root.AddComponent<PoolItem>()->minCount = 1;
    root.SetLayer(PlayPrefabs::kTriggersLayer);
    auto* trigger = root.AddComponent<BoxCollider>();
    trigger->SetSize({3.0f, 3.0f, 3.0f});
    // Raised by half the box's height, so the trigger spans y from 0 to 3 and starts at the
    // ground. Sideways it reaches 1.5 units from the rocket's centre.
    trigger->SetCenter({0.0f, 1.5f, 0.0f});
    trigger->SetIsTrigger(true);
    // The counter and the launch effect exist once this returns; the destination and the flame
    // below both need them.
    const PlayLook::RocketParts parts = PlayLook::BuildRocket(root.GetTransform());
    auto* dest = root.AddComponent<FinalDestination>();
    dest->CapacityText = parts.counter;
    dest->LaunchFX = parts.launchFX;
    EffectPrefabs::AddLaunchFlame(parts.launchFX->GetGameObject());
    EffectPrefabs::AddFinishConfetti(root);
}

void BuildGate(GameObject& root)
{
    Pooled(root, GameTags::Gate, 4);
    root.SetLayer(PlayPrefabs::kTriggersLayer);
    auto* trigger = root.AddComponent<BoxCollider>();
    // The width of 5 matches the one given to PlayLook::BuildGate below. Change them together, or
    // the crowd would trigger the gate beside its visible panel or pass through the panel
    // untouched.
    trigger->SetSize({5.0f, 2.5f, 0.6f});
    trigger->SetCenter({0.0f, 1.25f, 0.0f});
    trigger->SetIsTrigger(true);
    const PlayLook::GateParts parts = PlayLook::BuildGate(root.GetTransform(), 5.0f, LookPalette::kAdditionColor);
    auto* gate = root.AddComponent<Gate>();
    gate->VisualMR = parts.panel;
    gate->m_MsgText = parts.sign;
}
} // namespace

// The pair of characters and triggers is left enabled, since gates, pickups and the rocket depend
// on it. Skipping the character pairs also spares the physics work that grows with the square of
// the crowd's size.
void PlayPrefabs::ConfigureLayers()
{
    LayerMask::SetLayerName(kEnvironmentLayer, "Environment");
    LayerMask::SetLayerName(kCharactersLayer, "Characters");
    LayerMask::SetLayerName(kTriggersLayer, "Triggers");
    Physics::IgnoreLayerCollision(kCharactersLayer, kCharactersLayer);
    Physics::IgnoreLayerCollision(kCharactersLayer, kEnvironmentLayer);
}

// A new prefab needs a path and a builder in this table. The rocket's path must also match what
// LevelFromFile::Build composes from a level's destination name.
void PlayPrefabs::Register(ObjectPool& pool)
{
    const std::pair<const char*, PrefabBuilder> prefabs[] = {
        {kPlayerPath, BuildPlayer},         {kCharacterPath, BuildCharacter}, {kStickmanPath, BuildStickman},
        {kSplinePathPath, BuildSplinePath}, {kRocketPath, BuildRocket},       {kGatePath, BuildGate},
    };
    for (const auto& [path, build] : prefabs)
    {
        // Registered before the pool hears of the path, so the pool can already resolve it.
        Resources::RegisterPrefab(path, build);
        pool.AddAsset(path);
    }
}
