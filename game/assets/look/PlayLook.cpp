/*
 * Assembles gates, rockets and obstacles from primitive meshes, as child objects placed in the
 * local space of the transform passed in. Two helpers do the shared work: one makes a coloured
 * mesh part, the other a text label. The builders return raw pointers to the parts a caller will
 * want to drive later, while the objects themselves hang under the parent. The component at the
 * end works per frame instead: it copies a spline's generated mesh into one that a MeshFilter
 * draws.
 */
#include "game/assets/look/PlayLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/SplineMesh.h"
#include "game/assets/look/LookPalette.h"

#include <cmath>

using namespace engine;

namespace
{
// Makes a new Material on each call, so parts may share a mesh (the two posts, the four fins) and
// still be tinted or faded one by one.
GameObject* Solid(const char* name, Transform& parent, std::shared_ptr<Mesh> mesh, const Color& color,
                  ShaderKind shader, const Vector3& pos, const Vector3& scale = Vector3(1.0f),
                  const Vector3& euler = Vector3(0.0f))
{
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalScale(scale);
    go->GetTransform().SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader, color));
    return go;
}

TextLabel* Label(Transform& parent, const Vector3& pos, float size)
{
    GameObject* go = GameObject::Create("Label", &parent);
    go->GetTransform().SetLocalPosition(pos);
    auto* label = go->AddComponent<TextLabel>();
    label->fontSize = size;
    label->color = Color::White();
    label->outlineWidth = 0.5f;
    label->outlineColor = Color(0.05f, 0.1f, 0.25f, 0.9f);
    return label;
}
} // namespace

PlayLook::GateParts PlayLook::BuildGate(Transform& parent, float width, const Color& color)
{
    GateParts parts;
    // The panel stops 0.05 short of each post's centre line, inside the post's 0.1 radius, so no
    // gap shows: width 4 gives a 3.9 panel ending at 1.95, with the post covering 1.9 to 2.1.
    // Below a width of 1.1 the panel stays 1.0 wide.
    const float panelWidth = std::max(1.0f, width - 0.1f);
    GameObject* panel = Solid("Panel", parent, MeshPrimitives::RoundedBox({panelWidth, 2.4f, 0.2f}, 0.12f, 2), color,
                              ShaderKind::Unlit, {0, 1.5f, 0});
    parts.panel = panel->GetComponent<MeshRenderer>();
    Material& mat = parts.panel->GetMaterial();
    mat.SetQueue(RenderQueue::Transparent);
    mat.SetFloat("_Alpha", 0.55f);
    auto post = MeshPrimitives::Cylinder(0.1f, 2.8f, 12);
    Solid("PostL", parent, post, Color(1, 1, 1), ShaderKind::Lit, {-width * 0.5f, 1.4f, 0});
    Solid("PostR", parent, post, Color(1, 1, 1), ShaderKind::Lit, {width * 0.5f, 1.4f, 0});
    // The panel is 0.2 thick, so its front face is at z -0.1; the sign floats 0.05 before it.
    parts.sign = Label(parent, {0, 1.5f, -0.15f}, 18.0f);
    return parts;
}

void PlayLook::BuildRocketBody(Transform& t)
{
    Solid("Body", t, MeshPrimitives::Capsule(1.1f, 5.2f, 24, 12), LookPalette::kRocketBody, ShaderKind::Lit,
          {0, 3.4f, 0});
    Solid("Nose", t, MeshPrimitives::Cone(1.0f, 1.6f, 24), LookPalette::kRocketTrim, ShaderKind::Lit, {0, 6.2f, 0});
    // Slightly wider than the 1.1 hull, so the band stands out 0.03 instead of being buried in it.
    Solid("Band", t, MeshPrimitives::Cylinder(1.13f, 0.35f, 24), LookPalette::kRocketTrim, ShaderKind::Lit,
          {0, 2.2f, 0});
    Solid("Window", t, MeshPrimitives::Sphere(0.42f), Color(0.35f, 0.8f, 1.0f), ShaderKind::Lit, {0, 4.3f, -0.95f});
    auto fin = MeshPrimitives::RoundedBox({0.25f, 1.6f, 1.1f}, 0.08f, 2);
    for (int i = 0; i < 4; ++i)
    {
        // Angles run 45, 135, 225 and 315 degrees, measured from +Z towards +X; the first fin
        // lands at about (0.81, 1.2, 0.81).
        const float a = 45.0f + 90.0f * static_cast<float>(i);
        const float r = 1.15f;
        const Vector3 p(std::sin(a * Mathf::Deg2Rad) * r, 1.2f,
                        std::cos(a * Mathf::Deg2Rad) * r); // fins at the corners
        Solid("Fin", t, fin, LookPalette::kRocketTrim, ShaderKind::Lit, p, Vector3(1.0f), {0, a + 90.0f, 0});
    }
}

PlayLook::RocketParts PlayLook::BuildRocket(Transform& t)
{
    RocketParts parts;
    BuildRocketBody(t);
    // The occupancy counter sits on the rocket's front (the side the camera sees), billboarded so
    // it stays readable while the rocket climbs.
    parts.counter = Label(t, {0, 3.1f, -1.3f}, 12.0f);
    // Replaces the 0.5 that Label sets, so it has to follow that call.
    parts.counter->outlineWidth = 0.6f;
    GameObject* fx = GameObject::Create("LaunchFX", &t);
    fx->GetTransform().SetLocalPosition({0, 0.3f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->shape = EmitShape::Hemisphere;
    ps->radius = 1.4f;
    ps->rateOverTime = 40.0f;
    ps->startSpeed = {1.0f, 3.0f};
    ps->startSize = {0.8f, 1.6f};
    ps->startLifetime = {1.0f, 1.8f};
    ps->sizeOverLifetimeEnd = 2.2f;
    ps->startColorA = Color(1.0f, 0.75f, 0.25f, 0.9f);
    ps->startColorB = Color(1.0f, 1.0f, 1.0f, 0.6f);
    parts.launchFX = ps;
    return parts;
}

GameObject* PlayLook::BuildObstacle(Transform& parent, bool cylinder, const Vector3& size)
{
    const Color hazard(0.95f, 0.22f, 0.30f, 1.0f);
    if (cylinder)
    {
        // The unit cylinder has diameter 1, so the scale is the final size; size.z is ignored, and
        // (2, 3, 5) gives a cylinder 2 across and 3 high. This branch returns without a stripe.
        return Solid("Block", parent, MeshPrimitives::Cylinder(0.5f, 1.0f, 24), hazard, ShaderKind::Lit, Vector3(0.0f),
                     {size.x, size.y, size.x});
    }
    GameObject* block = Solid("Block", parent, MeshPrimitives::RoundedBox(Vector3(1.0f), 0.08f, 2), hazard,
                              ShaderKind::Lit, Vector3(0.0f), size);
    // A white stripe round the middle reads as "danger" from above.
    Solid("Stripe", block->GetTransform(), MeshPrimitives::Box(Vector3(1.0f)), Color(1, 1, 1), ShaderKind::Lit,
          Vector3(0.0f), {1.02f, 0.25f, 1.02f});
    return block;
}

void SplineMeshView::Awake()
{
    // The filter gets this mesh once, here, and later updates refill the same object. A MeshFilter
    // added after Awake is therefore not given it.
    m_mesh = std::make_shared<Mesh>("SplinePath");
    if (auto* filter = GetComponent<MeshFilter>())
    {
        filter->SetMesh(m_mesh);
    }
}

void SplineMeshView::LateUpdate()
{
    auto* spline = GetComponent<SplineMesh>();
    if (spline == nullptr)
    {
        return;
    }
    const SplineMeshData& data = spline->GetMesh();
    // The starting revision is the largest 64-bit value, so a spline counting up from a small
    // number is copied on the first pass; afterwards an unchanged revision skips copying four
    // arrays.
    if (spline->MeshRevision() == m_revision)
    {
        return;
    }
    m_revision = spline->MeshRevision();
    m_mesh->positions = data.positions;
    m_mesh->normals = data.normals;
    m_mesh->uvs = data.uvs;
    m_mesh->indices = data.indices;
    // Comes after all four arrays are replaced, so the change is announced only once indices and
    // vertices match again.
    m_mesh->MarkChanged();
}
