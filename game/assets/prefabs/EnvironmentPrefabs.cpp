/*
 * Builds the templates for the scenery of a run and registers them with the resource table and the
 * pool. The run platforms share one route: a list of points becomes a spline, and slabs are then
 * laid along that spline, so the path that followers use and the ground that is seen come from the
 * same curve. Gates and pickups are added on top of that route as data or generators. The
 * multiplier steps, the start and the clouds are built separately. Register also adds the water
 * theme materials, taken from the installed theme set or the built-in one.
 */
#include "game/assets/prefabs/EnvironmentPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/Spline.h"
#include "game/assets/look/EnvironmentLook.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/prefabs/PlayPrefabs.h"
#include "game/content/Cloud.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineHelper.h"
#include "game/crowd/MultiplierPlatform.h"
#include "game/crowd/PickupGeneratorSplined.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/session/GameTuningFiles.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// BuildRunPlatform gives this width to the spline and LaySlabs gives it to the slabs, so the room
// followers have matches the ground they see.
constexpr float kWidth = 10.0f;
constexpr float kHeight = 2.0f;
/// Width of the multiplier steps and the bonus platform.
constexpr float kMultiplierWidth = 18.0f;
/// Length of one visual slab laid along a platform's spline.
constexpr float kSlab = 10.0f;

// These tints tell the special platforms apart. The obstacle template differs from the straight
// one in nothing but its tint.
const Color kGatesTop{0.80f, 0.93f, 1.00f, 1.0f};
const Color kPickupsTop{1.00f, 0.95f, 0.75f, 1.0f};
const Color kObstacleTop{1.00f, 0.82f, 0.80f, 1.0f};
const Color kFinishTop{0.75f, 1.00f, 0.78f, 1.0f};

void Pooled(GameObject& root)
{
    root.SetTag(Tags::GetTagFor(GameTags::EnvBlock));
    root.AddComponent<PoolItem>()->minCount = 0; // made on demand: the play flow never asks for them
}

/// A main spline in the platform's own space through `points`, `width` wide (followers keep
/// inside it), with its SplineHelper.
SplineHelper* AddMainSpline(GameObject& root, const std::vector<Vector3>& points, float width)
{
    GameObject* go = GameObject::Create("MainSpline", &root.GetTransform());
    auto* spline = go->AddComponent<Spline>();
    spline->SetSpace(SplineSpace::Local);
    std::vector<SplinePoint> sp;
    for (const Vector3& p : points)
    {
        sp.emplace_back(p);
        // Every point carries the full width, so the path is equally wide from end to end.
        sp.back().size = width;
    }
    spline->SetPoints(sp, SplineSpace::Local);
    auto* helper = go->AddComponent<SplineHelper>();
    helper->spline = spline;
    return helper;
}

/// Points of an arc of `length` turning by `turnDegrees` (0 = straight), from the origin along +Z.
std::vector<Vector3> Arc(float length, float turnDegrees, int count = 9)
{
    std::vector<Vector3> points;
    const float turn = turnDegrees * 3.14159265f / 180.0f;
    Vector3 at{0, 0, 0};
    // Nine points make eight steps, so a length of 80 gives steps of 10. The count must be at
    // least 2, or this divides by zero.
    const float step = length / static_cast<float>(count - 1);
    points.push_back(at);
    for (int i = 1; i < count; ++i)
    {
        // Each step heads along the middle of its share of the turn, which keeps the bend even.
        // For 30 degrees the first step heads 1.875 degrees and the last 28.125, and a length of
        // 80 ends near (20.5, 0, 76.4). A positive turn bends towards +X, a negative one towards
        // -X.
        const float heading = turn * (static_cast<float>(i) - 0.5f) / static_cast<float>(count - 1);
        at += Vector3(std::sin(heading), 0.0f, std::cos(heading)) * step;
        points.push_back(at);
    }
    return points;
}

/// Slabs of the platform look laid along the spline (so curves look curved).
void LaySlabs(GameObject& root, const Spline& spline, const Color& top)
{
    const float length = spline.CalculateLength();
    // Rounding picks the count whose slabs come closest to kSlab: 80 units give 8 slabs, 30 give
    // 3. The lower limit of 1 keeps a very short platform visible and the divisions below valid.
    const int slabs = std::max(1, static_cast<int>(std::round(length / kSlab)));
    for (int i = 0; i < slabs; ++i)
    {
        // Samples the middle of each slab's stretch: with 8 slabs, at 1/16, 3/16 and so on up to
        // 15/16. The slab is centred there and turned along the curve.
        const double percent = (static_cast<double>(i) + 0.5) / slabs;
        const SplineSample s = spline.Evaluate(percent);
        // The extra 0.6 makes each slab reach 0.3 past both ends of its stretch, which covers the
        // wedge that would open on the outside of a bend.
        GameObject* slab = EnvironmentLook::BuildPlatform(
            &root.GetTransform(), {kWidth, kHeight, length / slabs + 0.6f}, top, LookPalette::kPlatformSide);
        slab->SetLayer(PlayPrefabs::kEnvironmentLayer);
        slab->GetTransform().SetLocalPosition(s.position);
        slab->GetTransform().SetLocalRotation(s.rotation);
    }
}

PlatformV2* BuildRunPlatform(GameObject& root, float length, float turnDegrees, const Color& top)
{
    Pooled(root);
    auto* platform = root.AddComponent<PlatformV2>();
    // The spline has to exist before the slabs, since LaySlabs measures and samples it.
    SplineHelper* spline = AddMainSpline(root, Arc(length, turnDegrees), kWidth);
    platform->mainSpline = spline;
    LaySlabs(root, *spline->GetSpline(), top);
    return platform;
}

/// Two gates side by side across the middle of the platform: a gain on the left, a loss on the right.
void BuildGatesPlatform(GameObject& root)
{
    PlatformV2* platform = BuildRunPlatform(root, EnvironmentPrefabs::kPlatformLength, 0.0f, kGatesTop);
    // Both gates stand at z 40, halfway along the 80 units, each in the centre of its half of the
    // 10 unit width. These are settings held by the platform; no gate object is made here.
    platform->gateSetups = {{GateType::Multiplication, 2, {-2.5f, 0.0f, 40.0f}},
                            {GateType::Subtraction, 5, {2.5f, 0.0f, 40.0f}}};
}

/// Two rows of cash pickups, one each side of the middle, laid out whenever the platform is placed.
void BuildPickupsPlatform(GameObject& root)
{
    PlatformV2* platform = BuildRunPlatform(root, EnvironmentPrefabs::kPlatformLength, 0.0f, kPickupsTop);
    for (float x : {-2.5f, 2.5f})
    {
        GameObject* row = GameObject::Create("PickupRow", &root.GetTransform());
        auto* spline = row->AddComponent<Spline>();
        spline->SetSpace(SplineSpace::Local);
        // The row runs from z 15 to 65, which leaves 15 units free of pickups at each end of the
        // platform.
        spline->SetPoints({SplinePoint({x, 0.5f, 15.0f}), SplinePoint({x, 0.5f, 65.0f})}, SplineSpace::Local);
        auto* pug = row->AddComponent<PickupGeneratorSplined>();
        pug->MainSpline = spline;
        pug->CountInLayer = 6;
        pug->m_PickupType = PickupType::Cash;
        platform->RegisterPickupGenerator(pug);
    }
}

/// A unit box standing on its base and starting at its back face, so scaling it by (w, h, l)
/// gives a step of that width, height and length in front of its origin.
std::shared_ptr<Mesh> StepBox()
{
    // Made on the first call and then shared by every step, so a later edit to its vertices would
    // change them all.
    static std::shared_ptr<Mesh> mesh = []
    {
        auto m = MeshPrimitives::Box(Vector3(1.0f));
        for (Vector3& p : m->positions)
        {
            // Moves the box from -0.5..0.5 to 0..1 in height and depth, leaving it centred across.
            // Scaled by (18, 2, 15) it then fills x -9..9, y 0..2 and z 0..15.
            p += Vector3(0.0f, 0.5f, 0.5f);
        }
        // The vertices were edited directly, so the mesh has to be told that its data changed.
        m->MarkChanged();
        return m;
    }();
    return mesh;
}

// The length goes into the spline alone. The body keeps the unit size of StepBox here and has to
// be scaled to become a full step.
void BuildMultiplier(GameObject& root, float length)
{
    Pooled(root);
    auto* platform = root.AddComponent<PlatformV2>();
    platform->mainSpline = AddMainSpline(root, {{0, 0, 0}, {0, 0, length}}, kMultiplierWidth);
    GameObject* body = GameObject::Create("Body", &root.GetTransform());
    body->SetLayer(PlayPrefabs::kEnvironmentLayer);
    body->AddComponent<MeshFilter>()->SetMesh(StepBox());
    auto* renderer = body->AddComponent<MeshRenderer>();
    // Each call makes a new material, although the mesh is shared, so a step can be recoloured
    // without touching another one built by its own call.
    renderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, LookPalette::kPlatformSide));
    auto* mult = root.AddComponent<MultiplierPlatform>();
    mult->VisualMR = renderer;
    // The step's "X2" lies on its top, read from behind as the crowd comes up the staircase.
    GameObject* label = GameObject::Create("MultText", &root.GetTransform());
    label->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* text = label->AddComponent<TextLabel>();
    text->fontSize = 40.0f;
    text->color = Color::White();
    text->outlineWidth = 0.5f;
    text->outlineColor = Color(0.05f, 0.1f, 0.25f, 0.9f);
    mult->MultText = text;
}

// The start has no spline and no PlatformV2, unlike the run platforms. Its slab is centred at z 10
// and so covers 0 to 20 in front of the origin.
void BuildStart(GameObject& root)
{
    Pooled(root);
    GameObject* slab = EnvironmentLook::BuildPlatform(&root.GetTransform(), {kWidth, kHeight, 20.0f},
                                                      LookPalette::kPlatformTop, LookPalette::kPlatformSide);
    slab->GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
}

/// A cloud of `puffs` white spheres on one mesh, transparent so it can fade.
void BuildCloud(GameObject& root, int puffs)
{
    root.SetTag(Tags::GetTagFor(GameTags::Misc));
    root.AddComponent<PoolItem>()->minCount = 0;
    auto mesh = std::make_shared<Mesh>("Cloud");
    for (int i = 0; i < puffs; ++i)
    {
        // Centres are 9 apart and balanced about the middle: three puffs sit at -9, 0 and 9, five
        // from -18 to 18. With radii of 9 and 7 the neighbours overlap and read as one cloud.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(puffs - 1)) * 9.0f;
        const float r = i % 2 == 0 ? 9.0f : 7.0f;
        // The scale applies first, then the move. The sphere has radius 0.5, so scaling by 2r
        // gives it radius r.
        Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(x, i % 2 == 0 ? 0.0f : 2.0f, 0.0f)) *
                    glm::scale(Matrix4(1.0f), Vector3(r * 2.0f));
        // Merging the puffs into one mesh lets the whole cloud be drawn and faded as one object.
        mesh->Append(*MeshPrimitives::Sphere(0.5f, 16, 10), m);
    }
    GameObject* body = GameObject::Create("Puffs", &root.GetTransform());
    body->AddComponent<MeshFilter>()->SetMesh(mesh);
    // Alpha starts at 0, so a cloud is invisible until its alpha is raised.
    auto material = std::make_shared<Material>(ShaderKind::Unlit, Color(1.0f, 1.0f, 1.0f, 0.0f));
    material->SetQueue(RenderQueue::Transparent);
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    root.AddComponent<Cloud>();
}

} // namespace

void EnvironmentPrefabs::RegisterThemeMaterials()
{
    const auto installed = Resources::Load<ThemeSetData>(GameTuningFiles::ThemeSetPath);
    // Copies whichever set applies, so the loop below need not know where it came from.
    const ThemeSetData themes = installed ? *installed : GameTuningFiles::BuiltInThemes();
    for (std::size_t i = 0; i < themes.themes.size(); ++i)
    {
        const ThemeData& theme = themes.themes[i];
        // Pads to two digits so that names sort in theme order up to index 99. The index also
        // keeps two themes of the same name from sharing a path.
        const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
        auto material = std::make_shared<Material>(ShaderKind::Lit, theme.WaterColor);
        // An unnamed theme at index 3 becomes "Theme03", and its path ends in "03_Theme03".
        material->name = theme.name.empty() ? std::string("Theme") + index : theme.name;
        material->SetColor("_DeepColor", theme.WaterDeepColor);
        Resources::Add(std::string(EnvironmentManager::EnvColorMaterialsPath) + "/" + index + "_" + material->name,
                       material);
    }
}

void EnvironmentPrefabs::Register(ObjectPool& pool)
{
    RegisterThemeMaterials();
    // The names of the seven run platforms are repeated in kRunPlatforms, so a rename has to be
    // made in both places. The lambdas capture nothing, which lets them stand in the table beside
    // the plain functions.
    const std::pair<const char*, PrefabBuilder> prefabs[] = {
        {"PlatformClassic", BuildStart},
        {"PlatformStraight",
         [](GameObject& r) { BuildRunPlatform(r, kPlatformLength, 0.0f, LookPalette::kPlatformTop); }},
        {"PlatformCurveLeft",
         [](GameObject& r) { BuildRunPlatform(r, kPlatformLength, -30.0f, LookPalette::kPlatformTop); }},
        {"PlatformCurveRight",
         [](GameObject& r) { BuildRunPlatform(r, kPlatformLength, 30.0f, LookPalette::kPlatformTop); }},
        {"PlatformGates", BuildGatesPlatform},
        {"PlatformPickups", BuildPickupsPlatform},
        {"PlatformObstacle", [](GameObject& r) { BuildRunPlatform(r, kPlatformLength, 0.0f, kObstacleTop); }},
        {"PlatformFinish", [](GameObject& r) { BuildRunPlatform(r, 30.0f, 0.0f, kFinishTop); }},
        {"PlatformMult", [](GameObject& r) { BuildMultiplier(r, 15.0f); }},
        {"PlatformMultBonus", [](GameObject& r) { BuildMultiplier(r, 120.0f); }},
        {"Cloud_1", [](GameObject& r) { BuildCloud(r, 3); }},
        {"Cloud_2", [](GameObject& r) { BuildCloud(r, 5); }},
    };
    for (const auto& [name, build] : prefabs)
    {
        // The table holds short names; the resource table and the pool both get the full path.
        const std::string path = std::string("Prefabs/Environment/") + name;
        Resources::RegisterPrefab(path, build);
        pool.AddAsset(path);
    }
}
