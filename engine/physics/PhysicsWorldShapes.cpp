// The physics world's shapes: the Bullet shape of each collider kind at its object's world scale
// (meshes copied into the proxy that owns them) and the pose of a collider's centre in the world.
#include "detail/PhysicsWorldImpl.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{

using namespace physics_detail;

namespace
{
/// A box shape whose collision margin never exceeds its thinnest half extent (flat boxes stay flat).
std::unique_ptr<btCollisionShape> MakeBox(Vector3 half)
{
    // The lower limit keeps a zero size or scale from making a degenerate box. Half extents of
    // (0.5, 0, 0.5) become (0.5, 0.0005, 0.5).
    half = glm::max(half, Vector3(0.0005f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin is at most half the thinnest half extent: 0.01 gives 0.005, while 0.5 gives the
    // cap of 0.04. Bullet shrinks the core to match, so the outer size stays the same.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}
} // namespace

bool PhysicsWorld::Impl::BuildShape(PhysicsProxy& p)
{
    // The old shape refers to the mesh array, so it goes first. Both must be gone before MakeShape
    // refills the vertex and index buffers they read.
    p.shape.reset();
    p.meshArray.reset();
    const Vector3 s = glm::abs(p.collider->GetTransform().GetLossyScale());
    // Stored even if the build then fails, so it records the scale last tried.
    p.syncedScale = s;
    p.shape = MakeShape(*p.collider, s, &p);
    if (!p.shape)
    {
        return false;
    }
    // Reads the shape just made. ComputeBounds depends on the kept values, so this has to run
    // after each build.
    KeepBoundsOf(p);
    return true;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& c, const Vector3& s,
                                                                PhysicsProxy* meshOwner)
{
    // The scale is baked into the dimensions, because the poses from PoseOf carry none. A null
    // result means a mesh without an owner or without valid data.
    switch (c.Shape())
    {
    case ColliderShape::Box: return MakeBox(static_cast<const BoxCollider&>(c).GetSize() * 0.5f * s);
    case ColliderShape::Sphere:
        // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 3) gives
        // 1.5.
        return std::make_unique<btSphereShape>(
            std::max(0.0005f, static_cast<const SphereCollider&>(c).GetRadius() * std::max({s.x, s.y, s.z})));
    case ColliderShape::Capsule:
    {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const int axis = cap.GetDirection();
        // The radius follows the larger scale of the two axes across the capsule; the height
        // follows the one along it.
        const float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = std::max(0.0005f, cap.GetRadius() * radial);
        // The collider's height includes both caps, Bullet's only the part between them. Height 2
        // and radius 0.5 leave 1. If the radius scales to 1.5, 2 - 3 is clamped to 0 and the
        // capsule becomes a sphere.
        const float cyl = std::max(0.0f, cap.GetHeight() * s[axis] - 2.0f * r);
        if (axis == 0)
        {
            return std::make_unique<btCapsuleShapeX>(r, cyl);
        }
        if (axis == 2)
        {
            return std::make_unique<btCapsuleShapeZ>(r, cyl);
        }
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ColliderShape::Mesh:
    {
        const TriangleMesh& mesh = static_cast<const MeshCollider&>(c).GetMesh();
        // The mesh shape needs buffers that outlive this call, and only a proxy provides them, so
        // a call without an owner, as from BuildBody, gets no mesh.
        if (!meshOwner || !mesh.IsValid())
        {
            return nullptr;
        }
        PhysicsProxy& p = *meshOwner;
        p.meshVertices.resize(mesh.positions.size() * 3);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        {
            const Vector3 v = mesh.positions[i] * s;
            p.meshVertices[i * 3] = v.x;
            p.meshVertices[i * 3 + 1] = v.y;
            p.meshVertices[i * 3 + 2] = v.z;
        }
        p.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
        // Bullet keeps pointers into these vectors instead of copying them. They must be filled
        // before this line and not resized while the shape is alive.
        p.meshArray = std::make_unique<btTriangleIndexVertexArray>(int(mesh.TriangleCount()), p.meshIndices.data(),
                                                                   int(3 * sizeof(int)), int(mesh.positions.size()),
                                                                   p.meshVertices.data(), int(3 * sizeof(btScalar)));
        return std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
    }
    }
    return nullptr;
}

Vector3 PhysicsWorld::Impl::LocalCenter(const Collider& c)
{
    // A mesh has no centre setting; its vertices are already relative to the object's origin.
    switch (c.Shape())
    {
    case ColliderShape::Box: return static_cast<const BoxCollider&>(c).GetCenter();
    case ColliderShape::Sphere: return static_cast<const SphereCollider&>(c).GetCenter();
    case ColliderShape::Capsule: return static_cast<const CapsuleCollider&>(c).GetCenter();
    case ColliderShape::Mesh: break;
    }
    return Vec3::Zero;
}

btTransform PhysicsWorld::Impl::PoseOf(const Collider& c) { return PoseOf(c, c.GetTransform()); }

btTransform PhysicsWorld::Impl::PoseOf(const Collider& c, const Transform& t)
{
    // The centre goes through the whole transform, but the pose itself holds just rotation and
    // position, as Bullet expects.
    return btTransform(ToBt(t.GetRotation()), ToBt(t.TransformPoint(LocalCenter(c))));
}

btTransform PhysicsWorld::Impl::PoseOf(const PhysicsProxy& p, const Transform& t)
{
    // Uses the centre kept by Insert, so a changed collider centre shows up only after the proxy
    // is inserted again.
    return btTransform(ToBt(t.GetRotation()), ToBt(t.TransformPoint(p.localCenter)));
}

} // namespace engine
