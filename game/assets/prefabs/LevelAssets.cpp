/*
 * Supplies the pieces from which a level's builder puts its level together. MakeLevelRoot turns an
 * object into a level with its start and destination markers, and the Add functions then hang
 * platforms, gates, obstacles and pickups under the level's transform, in its local space.
 * AddMotion is a second step on an obstacle that already has its collider, because it sizes its
 * start zone from that collider. RegisterLevel ties a builder to the path of its id and gives the
 * path to the pool.
 */
#include "game/assets/prefabs/LevelAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/Spline.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/look/PlayLook.h"
#include "game/assets/prefabs/PlayPrefabs.h"
#include "game/content/LevelDefinition.h"
#include "game/crowd/Gate.h"
#include "game/crowd/NavSurfaceHelper.h"
#include "game/crowd/PickupGenerator.h"
#include "game/crowd/PickupGeneratorSplined.h"
#include "game/crowd/QAV_TransformManipulator.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/session/LevelPrefab.h"

using namespace engine;

namespace
{
// A marker is an empty child; its place is all it carries.
GameObject* Marker(Transform& level, const char* name, Vector3 pos)
{
    GameObject* go = GameObject::Create(name, &level);
    go->GetTransform().SetLocalPosition(pos);
    return go;
}

Color TopColor(ConnectablePlatformType kind)
{
    switch (kind)
    {
    case ConnectablePlatformType::Start: return LookPalette::kPlatformTop;
    case ConnectablePlatformType::Checkpoint: return Color(0.93f, 0.95f, 1.0f, 1.0f);
    case ConnectablePlatformType::End: return Color(1.0f, 0.96f, 0.80f, 1.0f);
    }
    // Reached only by a value outside the three kinds, which then gets the start colour.
    return LookPalette::kPlatformTop;
}
} // namespace

// Id 7 gives "Levels/Level_7". RegisterLevel uses the same function, so lookups that go through it
// find what was registered.
std::string LevelAssets::PrefabPath(int id) { return "Levels/Level_" + std::to_string(id); }

LevelPrefab& LevelAssets::MakeLevelRoot(GameObject& root, int id, Vector3 start, Vector3 destination, float forceFov,
                                        const std::string& rocketPrefab)
{
    root.SetTag(Tags::GetTagFor(GameTags::EnvBlock));
    root.AddComponent<PoolItem>()->minCount = 0; // made when first shown
    auto* level = root.AddComponent<LevelPrefab>();
    level->LevelID = id;
    level->InitPosition = Marker(root.GetTransform(), "InitPosition", start);
    level->FinalDestinationLocation = Marker(root.GetTransform(), "FinalDestinationLocation", destination);
    level->ForceCameraFOV = forceFov;
    // An empty name selects the standard rocket, so a level names one only when it wants another.
    level->FinalDestPrefab = rocketPrefab.empty() ? PlayPrefabs::kRocketPath : rocketPrefab;
    return *level;
}

// `top` is the middle of the walking surface, not of the block, so platforms of different heights
// placed at the same y are level with each other.
GameObject* LevelAssets::AddPlatform(Transform& level, ConnectablePlatformType kind, Vector3 top, float width,
                                     float length, float height, float rotation)
{
    GameObject* platform =
        EnvironmentLook::BuildPlatform(&level, {width, height, length}, TopColor(kind), LookPalette::kPlatformSide);
    platform->SetTag(Tags::GetTagFor(GameTags::Platform));
    platform->SetLayer(PlayPrefabs::kEnvironmentLayer);
    platform->GetTransform().SetLocalPosition(top);
    platform->GetTransform().SetLocalEulerAngles({0.0f, rotation, 0.0f});
    auto* collider = platform->AddComponent<BoxCollider>();
    collider->SetSize({width, height, length});
    // Lowers the box by half its height so that its upper face lies at local 0. A height of 2 puts
    // the centre at -1 and the box from -2 to 0.
    collider->SetCenter({0.0f, -height * 0.5f, 0.0f});
    platform->AddComponent<ConnectablePlatform>()->Ptype = kind;
    auto* surface = platform->AddComponent<NavMeshSurface>();
    surface->SetUseMeshes(false); // the collider is the walkable ground; the look's meshes are not
    platform->AddComponent<NavSurfaceHelper>();
    return platform;
}

Gate* LevelAssets::AddGate(Transform& level, GateType type, int amount, Vector3 pos, float width, float rotation)
{
    GameObject* go = GameObject::Create("Gate", &level);
    go->SetTag(Tags::GetTagFor(GameTags::Gate));
    go->SetLayer(PlayPrefabs::kTriggersLayer);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalEulerAngles({0.0f, rotation, 0.0f});
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->SetSize({width, 2.5f, 0.6f});
    // Half of the 2.5 height, so the trigger stands on the gate's position instead of being sunk
    // halfway into the ground.
    trigger->SetCenter({0.0f, 1.25f, 0.0f});
    trigger->SetIsTrigger(true);
    // The parts are built in the addition colour whatever the type; the real type and amount
    // arrive with Init.
    const PlayLook::GateParts parts = PlayLook::BuildGate(go->GetTransform(), width, LookPalette::kAdditionColor);
    auto* gate = go->AddComponent<Gate>();
    // The panel and sign are set before Init, so the gate already holds them when it receives its
    // type and amount.
    gate->VisualMR = parts.panel;
    gate->m_MsgText = parts.sign;
    gate->Init(type, amount);
    return gate;
}

// `pos` is the centre of the obstacle: the colliders are given no offset, so a block 2 high that
// should stand on the ground needs y = 1.
GameObject* LevelAssets::AddObstacle(Transform& level, bool cylinder, Vector3 pos, Vector3 size, float rotation)
{
    GameObject* go = GameObject::Create("Obstacle", &level);
    go->SetTag(Tags::GetTagFor(GameTags::Obstacle));
    go->SetLayer(PlayPrefabs::kTriggersLayer);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalEulerAngles({0.0f, rotation, 0.0f});
    if (cylinder)
    {
        auto* trigger = go->AddComponent<CapsuleCollider>();
        trigger->SetRadius(size.x * 0.5f);
        // A capsule cannot be shorter than its two round caps, so the height is at least the
        // diameter. A size of (2, 1, 2) gives radius 1 and height 2. The cylinder's collider takes
        // its width from x and does not use z.
        trigger->SetHeight(std::max(size.y, size.x));
        trigger->SetIsTrigger(true);
    }
    else
    {
        auto* trigger = go->AddComponent<BoxCollider>();
        trigger->SetSize(size);
        trigger->SetIsTrigger(true);
    }
    PlayLook::BuildObstacle(go->GetTransform(), cylinder, size);
    return go;
}

// Adds what the motion type needs, in order: a start zone for the triggered kinds, a body for free
// fall, then the manipulator. Static obstacles are left as they are. Call it after AddObstacle,
// and once per obstacle, since each call adds new components.
void LevelAssets::AddMotion(GameObject& obstacle, const TransformManipulatorSettings& motion)
{
    const bool triggerKind = motion._type == ManipulationType::OnTriggerMove ||
                             motion._type == ManipulationType::OnTriggerRotate ||
                             motion._type == ManipulationType::OnTriggerFreeFall;
    if (motion._type == ManipulationType::Static)
    {
        return;
    }
    if (triggerKind)
    {
        // The start box is the object's last box trigger; it reaches down to the ground from
        // wherever the obstacle hangs, so a block held above the road drops as the crowd passes.
        Vector3 size{1.0f};
        if (auto* box = obstacle.GetComponent<BoxCollider>())
        {
            size = box->GetSize();
        }
        else if (auto* capsule = obstacle.GetComponent<CapsuleCollider>())
        {
            size = {capsule->GetRadius() * 2.0f, capsule->GetHeight(), capsule->GetRadius() * 2.0f};
        }
        const float y = obstacle.GetTransform().GetLocalPosition().y;
        const float top = 2.5f;
        auto* zone = obstacle.AddComponent<BoxCollider>();
        // The margin is added on both sides in x and z, so the motion starts before the crowd
        // reaches the obstacle itself.
        zone->SetSize({size.x + 2.0f * kTriggerMargin, top, size.z + 2.0f * kTriggerMargin});
        // Takes the obstacle's own height back out of the centre. For a block hung at y = 4 the
        // centre is 1.25 - 4 = -2.75, so the zone still spans level heights 0 to 2.5.
        zone->SetCenter({0.0f, top * 0.5f - y, 0.0f});
        zone->SetIsTrigger(true);
    }
    if (motion._type == ManipulationType::OnTriggerFreeFall)
    {
        auto* body = obstacle.AddComponent<Rigidbody>();
        // Kinematic and without gravity, the body hangs where it was placed until these settings
        // are changed. It is added before the manipulator, so it exists when Configure runs.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    auto* manipulator = obstacle.AddComponent<QAV_TransformManipulator>();
    manipulator->Configure(motion);
    if (motion._type == ManipulationType::OnTriggerFreeFall)
    {
        // A dropped block lands on the level's ground (local height 0), resting on its base.
        float half = 0.5f;
        if (auto* box = obstacle.GetComponent<BoxCollider>())
        {
            half = box->GetSize().y * 0.5f;
        }
        else if (auto* capsule = obstacle.GetComponent<CapsuleCollider>())
        {
            half = capsule->GetHeight() * 0.5f;
        }
        manipulator->freeFallRestHeight = half;
    }
}

// The row object stays at the level's origin, so the points are level coordinates as they stand.
// The definition gives x and z only; every point gets the common pickup height.
GameObject* LevelAssets::AddPickupRow(Transform& level, const PickupRowDefinition& row)
{
    GameObject* go = GameObject::Create("PickupRow", &level);
    go->SetTag(Tags::GetTagFor(GameTags::Pickup));
    auto* spline = go->AddComponent<Spline>();
    // A Catmull-Rom curve passes through its points, so the row goes exactly where the definition
    // puts them.
    spline->SetType(SplineType::CatmullRom);
    spline->SetSpace(SplineSpace::Local);
    std::vector<SplinePoint> points;
    for (const LevelPoint& p : row.points)
    {
        points.emplace_back(Vector3(p.x, kPickupHeight, p.z));
    }
    spline->SetPoints(points, SplineSpace::Local);
    auto* generator = go->AddComponent<PickupGeneratorSplined>();
    generator->MainSpline = spline;
    generator->CountInLayer = row.countInLayer;
    generator->TotalLayers = row.layers;
    generator->VerticalGap = row.verticalGap;
    generator->m_PickupType = row.type;
    generator->PickupAmt = row.amount;
    generator->OnlyGenerateAfterLevel = row.onlyAfterLevel;
    return go;
}

// Here the object itself stands at the given spot, unlike a row, whose place lies in its spline
// points.
GameObject* LevelAssets::AddPickupGenerator(Transform& level, const PickupGeneratorDefinition& g)
{
    GameObject* go = GameObject::Create("PickupGenerator", &level);
    go->SetTag(Tags::GetTagFor(GameTags::Pickup));
    go->GetTransform().SetLocalPosition({g.x, kPickupHeight, g.z});
    go->AddComponent<PickupGenerator>()->Configure(g.type, g.minCount, g.maxCount, g.amount, g.probability);
    return go;
}

namespace
{
// Catalog hands out a reference to this list, so callers change it directly. RegisterLevel does
// not add to it.
engine::RunStatic<std::vector<LevelAssets::LevelEntry>> s_catalog;
}

std::vector<LevelAssets::LevelEntry>& LevelAssets::Catalog() { return *s_catalog; }

void LevelAssets::RegisterLevel(ObjectPool& pool, int id, std::function<void(GameObject&)> build)
{
    const std::string path = PrefabPath(id);
    // The builder is moved into the resource table, so `build` must not be used after this line.
    // The path is registered before the pool hears of it.
    Resources::RegisterPrefab(path, std::move(build));
    pool.AddAsset(path);
}
