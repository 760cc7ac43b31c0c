/*
 * Creates scenery from mesh primitives and materials: water, sky with sun, platforms and path
 * strips. The functions are independent and can be called in any order, but they differ in what
 * they touch: ApplySky overwrites the global render settings, PathMaterial hands out one shared
 * material, and the others make new objects or meshes for the caller.
 */
#include "game/assets/look/EnvironmentLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

void EnvironmentLook::SetWaterColors(Material& water, const Color& shallow, const Color& deep)
{
    water.SetColor("_Color", shallow);
    water.SetColor("_DeepColor", deep);
}

GameObject* EnvironmentLook::BuildWater(float size, float y, const Color& shallow, const Color& deep)
{
    GameObject* go = GameObject::Create("Water");
    go->SetTag("Water");
    // Shifted along +Z by a quarter of the size: a size of 200 puts the object at z = 50.
    go->GetTransform().SetPosition({0, y, size * 0.25f});
    go->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Plane(size, size, 96));
    // A new material for each water object, so recolouring one leaves the others unchanged.
    auto material = std::make_shared<Material>(ShaderKind::Water);
    material->name = "Water";
    SetWaterColors(*material, shallow, deep);
    material->SetFloat("_WaveHeight", 0.14f);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// Replaces the current sky, ambient and fog settings, and creates a new sun on each call; a caller
// that switches skies must remove the earlier sun itself, or both lights remain.
GameObject* EnvironmentLook::ApplySky(const Color& top, const Color& horizon)
{
    RenderSettingsData& rs = RenderSettings::Get();
    rs.skyTop = top;
    rs.skyHorizon = horizon;
    rs.ambientSky = Color(0.78f, 0.86f, 1.0f);
    rs.ambientGround = Color(0.55f, 0.52f, 0.50f);
    rs.fog = true;
    // Matching the horizon lets distant objects fade into the sky without a visible edge.
    rs.fogColor = horizon;
    rs.fogStart = 70.0f;
    rs.fogEnd = 200.0f;
    GameObject* sun = GameObject::Create("Directional Light");
    sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.9f);
    light->intensity = 1.05f;
    return sun;
}

GameObject* EnvironmentLook::BuildPlatform(Transform* parent, const Vector3& size, const Color& top, const Color& side)
{
    GameObject* root = GameObject::Create("Platform", parent);
    root->SetTag("Platform");
    float slab = 0.5f;
    GameObject* topGo = GameObject::Create("Top", &root->GetTransform());
    // Lowered by half its thickness, so the top face lies at y = 0 of the root and things can
    // stand at the platform's own height.
    topGo->GetTransform().SetLocalPosition({0, -slab * 0.5f, 0});
    topGo->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::RoundedBox({size.x, slab, size.z}, 0.22f, 3));
    topGo->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Lit, top));
    // With a height of 2 the base is 1.5 high and reaches from -0.45 to -1.95, overlapping the
    // slab by 0.05 so no gap shows. Heights under 0.7 still get a base of 0.2.
    float baseHeight = std::max(size.y - slab, 0.2f);
    GameObject* base = GameObject::Create("Base", &root->GetTransform());
    base->GetTransform().SetLocalPosition({0, -slab - baseHeight * 0.5f + 0.05f, 0});
    base->AddComponent<MeshFilter>()->SetMesh(
        MeshPrimitives::RoundedBox({size.x - 0.3f, baseHeight, size.z - 0.3f}, 0.3f, 3));
    base->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, side));
    return root;
}

std::shared_ptr<Material> EnvironmentLook::PathMaterial()
{
    // Built on the first call and shared from then on: a change to it shows on every strip that
    // uses it.
    static auto material = []
    {
        auto m = std::make_shared<Material>(ShaderKind::Toon, Color(0.36f, 0.82f, 1.0f));
        m->name = "Path";
        m->SetFloat("_Glossiness", 0.2f);
        return m;
    }();
    return material;
}

std::shared_ptr<Mesh> EnvironmentLook::BuildStrip(const std::vector<Vector3>& points, float width, float lift)
{
    auto mesh = std::make_shared<Mesh>("PathStrip");
    // One point has no direction, so the result is an empty mesh, never null.
    if (points.size() < 2)
    {
        return mesh;
    }
    float along = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Inner points take the direction from the previous to the next point, which turns the
        // edge evenly at a bend; the two ends use their single neighbour.
        Vector3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < points.size() ? i + 1 : i];
        Vector3 dir = SafeNormalize(Vector3(next.x - prev.x, 0.0f, next.z - prev.z));
        Vector3 right(dir.z, 0.0f, -dir.x); // left-handed: +Z forward, +X right
        if (i > 0)
        {
            // Measured with height included, so the texture does not stretch on slopes.
            along += glm::length(points[i] - points[i - 1]);
        }
        Vector3 p = points[i] + Vector3(0, lift, 0);
        mesh->positions.push_back(p - right * (width * 0.5f));
        mesh->positions.push_back(p + right * (width * 0.5f));
        mesh->normals.push_back(Vec3::Up);
        mesh->normals.push_back(Vec3::Up);
        // Dividing by the width keeps the texture's proportions: 6 units along a strip 2 wide
        // gives v = 3. The width must not be zero.
        mesh->uvs.push_back({0.0f, along / width});
        mesh->uvs.push_back({1.0f, along / width});
        if (i > 0)
        {
            // The index of this point's left vertex. For the second point b is 2, and the two
            // triangles 0, 2, 1 and 1, 2, 3 join it to the pair before.
            auto b = static_cast<std::uint32_t>(2 * i);
            // Clockwise seen from above in the left-handed frame.
            mesh->indices.insert(mesh->indices.end(), {b - 2, b, b - 1, b - 1, b, b + 1});
        }
    }
    return mesh;
}
