// Scene builders shared by the navigation tests and benchmarks: box platforms with a navigation
// surface each, and a drawn path (a spline with its mesh and a surface), laid out as in a level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine::test
{

/// A platform whose top face lies at `top` (y of `center`), size×1×size, with its own surface.
inline NavMeshSurface* MakePlatform(const std::string& name, const Vector3& center, float size = 10.0f)
{
    GameObject* go = GameObject::Create(name);
    go->SetTag("Platform");
    go->GetTransform().SetPosition(center - Vector3(0, 0.5f, 0));
    go->AddComponent<BoxCollider>()->SetSize({size, 1.0f, size});
    return go->AddComponent<NavMeshSurface>();
}

/// A drawn path through `points` (world space, width 3.5), meshed, with its own surface.
inline NavMeshSurface* MakePath(const std::vector<Vector3>& points)
{
    GameObject* go = GameObject::Create("SplinePath");
    auto* spline = go->AddComponent<Spline>();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        SplinePoint p(points[i]);
        p.size = 3.5f;
        spline->SetPoint(int(i), p);
    }
    go->AddComponent<SplineMesh>()->GetChannel(0).SetCount(int(points.size()) / 15 + 1);
    return go->AddComponent<NavMeshSurface>();
}

/// `count` points from `from` to `to`, swinging sideways by `swing` (a hand-drawn stroke).
inline std::vector<Vector3> Stroke(const Vector3& from, const Vector3& to, int count, float swing)
{
    std::vector<Vector3> pts;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(count - 1);
        Vector3 p = from + (to - from) * t;
        p.x += swing * std::sin(t * 3.14159265f * 3.0f) * std::sin(t * 3.14159265f);
        pts.push_back(p);
    }
    return pts;
}

/// A level: five 12-unit platforms 30 units apart along z, and a 200-point path joining the
/// first to the last across all of them. Returns every surface (platforms first).
inline std::vector<NavMeshSurface*> MakeLevel()
{
    std::vector<NavMeshSurface*> surfaces;
    for (int i = 0; i < 5; ++i)
    {
        surfaces.push_back(MakePlatform("Platform" + std::to_string(i), {(i % 2) * 4.0f - 2.0f, 0, 42.0f * i}, 12.0f));
    }
    surfaces.push_back(MakePath(Stroke({-2, 0, 0}, {2, 0, 168}, 200, 6.0f)));
    return surfaces;
}

} // namespace engine::test
