/*
 * Builds primitive meshes from shared helpers: Vert appends vertices, and Tri joins them and
 * settles the winding. Tri reads positions and normals back from the mesh, so a triangle's
 * vertices must be in place before it is added. Box and RoundedBox map the same cube grid,
 * Cylinder and Cone join rings and caps, and Sphere and Capsule share SplitSphere. Where side and
 * cap or two box faces meet, each has its own vertices and so its own normals.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>

namespace engine::MeshPrimitives
{

namespace
{
// Adds triangle (a, b, c), flipping it when needed so that it faces along the vertex normals
// (clockwise seen from outside in the left-handed world).
void Tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vector3 avg = m.normals[a] + m.normals[b] + m.normals[c];
    // A negative dot means the triangle faces against its normals, and swapping two corners turns
    // it round. A triangle of no area gives 0 and is added as it stands.
    if (glm::dot(n, avg) < 0.0f)
    {
        std::swap(b, c);
    }
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Pushes to all three arrays together, so they stay equally long and the returned index serves
// each of them.
std::uint32_t Vert(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv)
{
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A grid of (n+1)² vertices over one face of the cube [-1, 1]³, mapped by `place`.
template <class F> void CubeFace(Mesh& m, const Vector3& normal, const Vector3& u, const Vector3& v, int n, F&& place)
{
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int j = 0; j <= n; ++j)
    {
        for (int i = 0; i <= n; ++i)
        {
            float s = -1.0f + 2.0f * i / n, t = -1.0f + 2.0f * j / n;
            Vector3 p = normal + u * s + v * t;
            Vector3 pos, nor;
            place(p, normal, pos, nor);
            Vert(m, pos, nor, {(s + 1) * 0.5f, (t + 1) * 0.5f});
        }
    }
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            // Rows hold n + 1 vertices: for n = 2 the cell i = 1, j = 1 has a = 4, b = 5, c = 7
            // and d = 8, counted from base.
            std::uint32_t a = base + j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
            Tri(m, a, c, b);
            Tri(m, b, c, d);
        }
    }
}

template <class F> std::shared_ptr<Mesh> CubeLike(const char* name, int n, F&& place)
{
    auto m = std::make_shared<Mesh>(name);
    const Vector3 axes[3] = {Vec3::Right, Vec3::Up, Vec3::Forward};
    for (int a = 0; a < 3; ++a)
    {
        for (float sign : {1.0f, -1.0f})
        {
            Vector3 normal = axes[a] * sign;
            // The other two axes follow in a cycle: for Up they are Forward and Right. They stay
            // the same for both signs, so the grid's winding comes out wrong on one of two
            // opposite faces and Tri flips it there.
            CubeFace(*m, normal, axes[(a + 1) % 3], axes[(a + 2) % 3], n, place);
        }
    }
    return m;
}

// Ring of vertices at height y with radius r and a given normal function; returns the first index.
std::uint32_t Ring(Mesh& m, float y, float r, int segments, float vCoord, const Vector3& normalTilt, bool radialNormal)
{
    auto base = static_cast<std::uint32_t>(m.positions.size());
    // This makes segments + 1 vertices: the last lies on the first but has u = 1 instead of 0, so
    // the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i)
    {
        float a = 2.0f * Mathf::Pi * i / segments;
        Vector3 dir(std::cos(a), 0.0f, std::sin(a));
        // For a radial normal, the tilt's x scales the outward direction and its y lifts it;
        // otherwise the tilt itself is the normal.
        Vector3 n = radialNormal ? SafeNormalize(dir * normalTilt.x + Vector3(0, normalTilt.y, 0)) : normalTilt;
        Vert(m, Vector3(dir.x * r, y, dir.z * r), n, {static_cast<float>(i) / segments, vCoord});
    }
    return base;
}

// Both rings must hold segments + 1 vertices at matching angles, because i + 1 reaches segments;
// the repeated seam vertex makes wrapping round unnecessary.
void Strip(Mesh& m, std::uint32_t lower, std::uint32_t upper, int segments)
{
    for (int i = 0; i < segments; ++i)
    {
        Tri(m, lower + i, upper + i, lower + i + 1);
        Tri(m, lower + i + 1, upper + i, upper + i + 1);
    }
}

void Cap(Mesh& m, float y, float r, int segments, bool up)
{
    Vector3 n = up ? Vec3::Up : Vec3::Down;
    std::uint32_t centre = Vert(m, Vector3(0, y, 0), n, {0.5f, 0.5f});
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i)
    {
        float a = 2.0f * Mathf::Pi * i / segments;
        // The uvs trace a circle of radius 0.5 about the texture's middle: angle 0 gets (1, 0.5).
        Vert(m, Vector3(std::cos(a) * r, y, std::sin(a) * r), n,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
    {
        // One order serves both upward and downward caps, as Tri flips it to match n.
        Tri(m, centre, base + i, base + i + 1);
    }
}
} // namespace

std::shared_ptr<Mesh> Box(const Vector3& size)
{
    Vector3 h = size * 0.5f;
    return CubeLike("Box", 1,
                    [&](const Vector3& p, const Vector3& n, Vector3& pos, Vector3& nor)
                    {
                        pos = p * h;
                        nor = n;
                    });
}

std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments)
{
    Vector3 h = size * 0.5f;
    // A larger radius would make inner negative and leave the clamp below with crossed bounds;
    // size (2, 1, 2) limits it to 0.5.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    Vector3 inner = h - Vector3(r);
    // 4 segments give 9 cells along each face edge; 0 or fewer fall back to 2.
    int n = std::max(2, segments * 2 + 1);
    auto m = CubeLike("RoundedBox", n,
                      [&](const Vector3& p, const Vector3& faceN, Vector3& pos, Vector3& nor)
                      {
                          // Points near the edges bend round the inner box; the flat middle stays flat.
                          Vector3 q = p * h;
                          // core is the nearest point of the inner box, and the surface lies r
                          // away from it. With size 2 and radius 0.25, inner is 0.75: q = (1, 0.9,
                          // 0) has d = (0.25, 0.15, 0) and moves to about (0.96, 0.88, 0).
                          Vector3 core = glm::clamp(q, -inner, inner);
                          Vector3 d = q - core;
                          // Without an offset there is no direction to normalise, as with radius
                          // 0, where inner equals h.
                          if (glm::length(d) < 1e-6f || r <= 0.0f)
                          {
                              pos = q;
                              nor = faceN;
                              return;
                          }
                          nor = glm::normalize(d);
                          pos = core + nor * r;
                      });
    return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments)
{
    auto m = std::make_shared<Mesh>("Cylinder");
    segments = std::max(segments, 3);
    float y = height * 0.5f;
    std::uint32_t lower = Ring(*m, -y, radius, segments, 0.0f, Vector3(1, 0, 0), true);
    std::uint32_t upper = Ring(*m, y, radius, segments, 1.0f, Vector3(1, 0, 0), true);
    Strip(*m, lower, upper, segments);
    Cap(*m, y, radius, segments, true);
    Cap(*m, -y, radius, segments, false);
    return m;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments)
{
    auto m = std::make_shared<Mesh>("Cone");
    segments = std::max(segments, 3);
    float y = height * 0.5f;
    // The normal must be perpendicular to the slant: radius 0.5 and height 1 give slope 0.5, and
    // (1, 0.5) dotted with the slant (-0.5, 1) is 0. The lower limit avoids dividing by a zero
    // height.
    float slope = radius / std::max(height, 1e-4f);
    Vector3 tilt(1.0f, slope, 0.0f);
    std::uint32_t lower = Ring(*m, -y, radius, segments, 0.0f, tilt, true);
    // The tip is a full ring of radius 0, so each column keeps its own normal and u there; the
    // strip's second triangle in each column then has no area.
    std::uint32_t upper = Ring(*m, y, 0.0f, segments, 1.0f, tilt, true);
    Strip(*m, lower, upper, segments);
    Cap(*m, -y, radius, segments, false);
    return m;
}

namespace
{
// A sphere split at the equator, with the two halves `gap` apart (the capsule's cylinder).
std::shared_ptr<Mesh> SplitSphere(const char* name, float radius, float gap, int segments, int rings)
{
    auto m = std::make_shared<Mesh>(name);
    segments = std::max(segments, 3);
    rings = std::max(rings, 2) & ~1; // even, so the equator is a ring
    if (rings < 2)
    {
        rings = 2;
    }
    std::uint32_t previous = 0;
    for (int j = 0; j <= rings; ++j)
    {
        float phi = Mathf::Pi * j / rings; // 0 at the top
        // The equator counts as part of the upper half. A capsule of radius 0.5 and height 2 has
        // gap 1, so its top is at 0.5 + 0.5 = 1 and this equator at 0.5.
        float yOffset = (j <= rings / 2) ? gap * 0.5f : -gap * 0.5f;
        float y = std::cos(phi) * radius + yOffset;
        float r = std::sin(phi) * radius;
        auto base = static_cast<std::uint32_t>(m->positions.size());
        for (int i = 0; i <= segments; ++i)
        {
            float a = 2.0f * Mathf::Pi * i / segments;
            Vector3 n(std::cos(a) * std::sin(phi), std::cos(phi), std::sin(a) * std::sin(phi));
            Vert(*m, Vector3(n.x * radius, y, n.z * radius),
                 SafeNormalize(n) == Vec3::Zero ? Vec3::Up : SafeNormalize(n),
                 {static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / rings});
        }
        (void)r;
        if (j > 0)
        {
            // Rings are made from the top down, so the new one is the lower of the two.
            Strip(*m, base, previous, segments);
        }
        if (gap > 0.0f && j == rings / 2)
        {
            // Duplicate the equator for the lower half so the cylinder joins the two.
            auto lower = static_cast<std::uint32_t>(m->positions.size());
            for (int i = 0; i <= segments; ++i)
            {
                Vector3 p = m->positions[base + i];
                Vert(*m, Vector3(p.x, p.y - gap, p.z), m->normals[base + i], m->uvs[base + i]);
            }
            Strip(*m, lower, base, segments);
            // The next ring has to join the copied equator; joined to the upper one, it would span
            // the gap a second time.
            base = lower;
        }
        previous = base;
    }
    return m;
}
} // namespace

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings)
{
    return SplitSphere("Sphere", radius, 0.0f, segments, rings);
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings)
{
    // A height below twice the radius gives gap 0, and the result is a plain sphere shape, 2 ×
    // radius tall.
    float gap = std::max(height - 2.0f * radius, 0.0f);
    return SplitSphere("Capsule", radius, gap, segments, rings);
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions)
{
    auto m = std::make_shared<Mesh>("Plane");
    int n = std::max(subdivisions, 1);
    for (int j = 0; j <= n; ++j)
    {
        for (int i = 0; i <= n; ++i)
        {
            // 2 subdivisions give 3 × 3 vertices and 8 triangles; subtracting 0.5 centres them on
            // the origin.
            float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            Vert(*m, Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), Vec3::Up, {u, v});
        }
    }
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            std::uint32_t a = j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
            Tri(*m, a, c, b);
            Tri(*m, b, c, d);
        }
    }
    return m;
}

std::shared_ptr<Mesh> Quad(float width, float height)
{
    auto m = std::make_shared<Mesh>("Quad");
    float w = width * 0.5f, h = height * 0.5f;
    Vert(*m, {-w, -h, 0}, Vec3::Back, {0, 0});
    Vert(*m, {w, -h, 0}, Vec3::Back, {1, 0});
    Vert(*m, {-w, h, 0}, Vec3::Back, {0, 1});
    Vert(*m, {w, h, 0}, Vec3::Back, {1, 1});
    // The edges of 0, 2, 1 cross to −Z, matching the Back normals, so Tri keeps this order.
    Tri(*m, 0, 2, 1);
    Tri(*m, 1, 2, 3);
    return m;
}

std::shared_ptr<Mesh> Disc(float radius, int segments)
{
    auto m = std::make_shared<Mesh>("Disc");
    Cap(*m, 0.0f, radius, std::max(segments, 3), true);
    return m;
}

} // namespace engine::MeshPrimitives
