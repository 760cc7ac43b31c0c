// Builders of the procedural primitive meshes (box, rounded box, cylinder, cone, sphere,
// capsule, plane, quad), centred on the origin with explicit normals and uvs. Each call builds a
// fresh mesh; callers share the result. Pure CPU work.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>

namespace engine::MeshPrimitives
{

/// Box of `size`, faces with their own normals.
std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
/// Box of `size` whose edges are rounded with `radius` (clamped to half the smallest side).
std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 4);
/// Cylinder along Y: `radius`, total `height`, capped.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// Cone along Y from a base of `radius` at −height/2 to the tip at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// UV sphere of `radius`.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// Capsule along Y: `radius`, total `height` (at least 2 × radius) including the caps.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
/// Horizontal plane (normal +Y) of `width` (X) × `depth` (Z), cut into `subdivisions`² quads.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
/// Unit quad in the XY plane facing −Z (towards a camera looking along +Z).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
/// Flat disc in the XZ plane (normal +Y).
std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 24);

} // namespace engine::MeshPrimitives
