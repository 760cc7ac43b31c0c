/*
 * Assembles pickups, bonus letters and floating texts from primitive meshes, colliders and script
 * components. Place and the pooled cash and gem prefabs share Build, which adds the trigger, the
 * model from BuildLook and the Pickup component. Place also initialises its pickup at once, while
 * the pooled builders leave that to whoever takes the object. PlaceLetter assembles its own
 * object, because a letter carries an AlphabetPickup instead of a Pickup. Register hands the
 * builders to Resources and their paths to the pool.
 */
#include "game/assets/prefabs/PickupPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/assets/prefabs/PlayPrefabs.h"
#include "game/crowd/AlphabetPickup.h"
#include "game/crowd/Pickup.h"
#include "game/crowd/Text3D.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

using namespace engine;

namespace
{
/// Pickups made when the pool fills (more are made on demand).
constexpr int kPooledPickups = 20;

// Makes one coloured mesh as a child of the given parent; position, scale and Euler angles in
// degrees are relative to that parent. Each call creates a new material, so recolouring one part
// leaves the others alone.
GameObject* Part(const char* name, Transform& parent, std::shared_ptr<Mesh> mesh, const Color& color, Vector3 pos,
                 Vector3 scale, Vector3 euler = Vector3(0.0f))
{
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalScale(scale);
    go->GetTransform().SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, color));
    return go;
}

// Groups the look under a separate "Model" object, so it can move or turn while the touch ball on
// the pickup's root stays put. A type without a case here would get an empty model.
GameObject* BuildLook(Transform& parent, PickupType type)
{
    GameObject* model = GameObject::Create("Model", &parent);
    Transform& m = model->GetTransform();
    switch (type)
    {
    case PickupType::Cash:
    {
        // A bundle of notes with a paler band, tilted so it reads from above.
        const Color note(0.30f, 0.80f, 0.36f, 1.0f);
        GameObject* bundle = Part("Notes", m, MeshPrimitives::RoundedBox({0.9f, 0.22f, 0.5f}, 0.05f, 2), note,
                                  Vector3(0.0f), Vector3(1.0f), {0.0f, 25.0f, 12.0f});
        // The band is a child of the notes and so shares their tilt. It is slightly larger than
        // the bundle, 0.24 against 0.22 high and 0.52 against 0.50 deep, which leaves it 0.01
        // proud on each side; equal sizes would make the faces coincide and flicker.
        Part("Band", bundle->GetTransform(), MeshPrimitives::Box(Vector3(1.0f)), Color(0.85f, 0.97f, 0.80f, 1.0f),
             Vector3(0.0f), {0.18f, 0.24f, 0.52f});
        break;
    }
    case PickupType::Gem:
        // A few-sided ball is a cut stone.
        Part("Gem", m, MeshPrimitives::Sphere(0.34f, 6, 2), Color(0.78f, 0.30f, 1.0f, 1.0f), Vector3(0.0f),
             {1.0f, 1.3f, 1.0f});
        break;
    case PickupType::Alphabet:
        Part("Letter", m, MeshPrimitives::RoundedBox({0.6f, 0.6f, 0.15f}, 0.06f, 2), Color(1.0f, 0.82f, 0.12f, 1.0f),
             Vector3(0.0f), Vector3(1.0f));
        break;
    case PickupType::Boost:
        // The 90 degree turn about z lays the cylinder on its side.
        Part("Boost", m, MeshPrimitives::Cylinder(0.25f, 0.5f, 12), Color(1.0f, 0.45f, 0.85f, 1.0f), Vector3(0.0f),
             Vector3(1.0f), {0.0f, 0.0f, 90.0f});
        break;
    }
    return model;
}
} // namespace

// Sets neither tag nor position, and does not call Initialize: those belong to the caller, as
// Place and the builders in Register show.
Pickup& PickupPrefabs::Build(GameObject& root, PickupType type)
{
    // Characters do not ignore this layer, unlike their own and the platforms' (see
    // PlayPrefabs::ConfigureLayers), so the crowd's bodies can still meet the trigger.
    root.SetLayer(PlayPrefabs::kTriggersLayer);
    auto* touch = root.AddComponent<SphereCollider>();
    touch->SetRadius(kTouchRadius);
    touch->SetIsTrigger(true);
    auto* pickup = root.AddComponent<Pickup>();
    pickup->pickupObj = BuildLook(root.GetTransform(), type);
    pickup->_pickuptype = type;
    return *pickup;
}

// Creates a fresh object instead of taking one from the pool. Initialize comes last, when the
// model and the type it may work with are already set.
Pickup& PickupPrefabs::Place(Transform& parent, PickupType type, int amount, Vector3 pos, bool showText)
{
    GameObject* go = GameObject::Create(type == PickupType::Cash ? "CashPickup" : "Pickup", &parent);
    go->SetTag(Tags::GetTagFor(GameTags::Pickup));
    go->GetTransform().SetLocalPosition(pos);
    Pickup& pickup = Build(*go, type);
    pickup.Initialize(type, amount, showText);
    return pickup;
}

AlphabetPickup& PickupPrefabs::PlaceLetter(Transform& parent, char letter, Vector3 pos)
{
    GameObject* go = GameObject::Create(std::string(1, letter), &parent);
    go->SetTag(Tags::GetTagFor(GameTags::Pickup));
    go->SetLayer(PlayPrefabs::kTriggersLayer);
    go->GetTransform().SetLocalPosition(pos);
    // The same touch ball as in Build, so letters are picked up at the same distance as other
    // pickups.
    auto* touch = go->AddComponent<SphereCollider>();
    touch->SetRadius(kTouchRadius);
    touch->SetIsTrigger(true);
    // A tile leaning back to face the camera above the road, its letter on the front.
    GameObject* tile = Part("Tile", go->GetTransform(), MeshPrimitives::RoundedBox({1.3f, 1.3f, 0.25f}, 0.12f, 2),
                            Color(1.0f, 0.82f, 0.12f, 1.0f), Vector3(0.0f), Vector3(1.0f), {55.0f, 0.0f, 0.0f});
    GameObject* label = GameObject::Create("Letter", &tile->GetTransform());
    // The tile is 0.25 thick, so its front face lies at z = -0.125; at -0.16 the letter floats
    // 0.035 before it. A thicker tile needs a larger offset, or the letter sinks into it. Being
    // the tile's child, the label leans with it.
    label->GetTransform().SetLocalPosition({0.0f, 0.0f, -0.16f});
    auto* text = label->AddComponent<TextLabel>();
    text->fontSize = 9.0f;
    text->color = Color::White();
    text->outlineWidth = 0.5f;
    text->outlineColor = Color(0.45f, 0.25f, 0.0f, 1.0f);
    text->SetText(std::string(1, letter));
    auto* pickup = go->AddComponent<AlphabetPickup>();
    // The tile's own material, drawn blended so its fade shows.
    auto* tileRenderer = tile->GetComponent<MeshRenderer>();
    // The queue is changed on a copy, and the renderer is then pointed at that copy.
    auto own = std::make_shared<Material>(*tileRenderer->GetSharedMaterial());
    own->SetQueue(RenderQueue::Transparent);
    tileRenderer->SetSharedMaterial(own);
    // The pickup and the renderer hold the same material instance, so a colour change made through
    // mat shows on this tile and on no other.
    pickup->mat = own;
    pickup->label = text;
    // Called after mat and label are assigned, so Initialize finds both in place.
    pickup->Initialize();
    return *pickup;
}

// The lambdas are stored here and build an object when given a root, so they must not refer to
// locals of this function.
void PickupPrefabs::Register(ObjectPool& pool)
{
    const std::pair<const char*, PickupType> prefabs[] = {{kCashPickupPath, PickupType::Cash},
                                                          {kGemPickupPath, PickupType::Gem}};
    for (const auto& [path, type] : prefabs)
    {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const PickupType kind = type;
        Resources::RegisterPrefab(path,
                                  [kind](GameObject& root)
                                  {
                                      root.SetTag(Tags::GetTagFor(GameTags::Pickup));
                                      root.AddComponent<PoolItem>()->minCount = kPooledPickups;
                                      // The amount is not known at this point, so the pooled
                                      // pickup stays uninitialised.
                                      Build(root, kind);
                                  });
        pool.AddAsset(path);
    }
    Resources::RegisterPrefab(kText3DPath,
                              [](GameObject& root)
                              {
                                  root.SetTag(Tags::GetTagFor(GameTags::Misc));
                                  root.AddComponent<PoolItem>()->minCount = 4;
                                  // The text sits on a child that holds the tilt, so the root can
                                  // be placed or turned without overwriting it.
                                  GameObject* label = GameObject::Create("Label", &root.GetTransform());
                                  label->GetTransform().SetLocalEulerAngles({55.0f, 0.0f, 0.0f}); // faces the camera
                                  auto* text = label->AddComponent<TextLabel>();
                                  text->outlineWidth = 0.5f;
                                  text->outlineColor = Color(0.05f, 0.3f, 0.08f, 0.9f);
                                  root.AddComponent<Text3D>()->textMesh = text;
                              });
    pool.AddAsset(kText3DPath);
}
