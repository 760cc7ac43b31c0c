// The exact primitive overlap test used for trigger pairs, checked against Bullet's own narrow
// phase on a table of hand-placed cases and on seeded random poses of every primitive pair.
#include "engine/physics/PrimitiveOverlap.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace engine::test
{
namespace
{
// One description feeds both sides of the comparison: MakeBullet builds the Bullet shape from it
// and Describe the engine's primitive, so a failure cannot come from two sets of dimensions
// drifting apart. The axis (0 = x, 1 = y, 2 = z) shapes only capsules.
struct Shape
{
    OverlapPrimitive::Kind kind;
    Vector3 size; ///< box: half extents; sphere: x = radius; capsule: x = radius, y = half height
    int axis = 1;
};

std::unique_ptr<btConvexShape> MakeBullet(const Shape& s)
{
    switch (s.kind)
    {
    case OverlapPrimitive::Kind::Sphere: return std::make_unique<btSphereShape>(s.size.x);
    case OverlapPrimitive::Kind::Box:
    {
        auto box = std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z));
        // Changing the margin keeps the box's outer size and shrinks its core, so the cap of half
        // the smallest half extent keeps the core above zero. A half extent of 0.5 allows 0.25 and
        // leaves 0.04 in force.
        box->setMargin(std::min(0.04f, std::min({s.size.x, s.size.y, s.size.z}) * 0.5f)); // as the world does
        return box;
    }
    case OverlapPrimitive::Kind::Capsule:
        if (s.axis == 0)
        {
            return std::make_unique<btCapsuleShapeX>(s.size.x, 2.0f * s.size.y);
        }
        if (s.axis == 2)
        {
            return std::make_unique<btCapsuleShapeZ>(s.size.x, 2.0f * s.size.y);
        }
        return std::make_unique<btCapsuleShape>(s.size.x, 2.0f * s.size.y);
    }
    return nullptr;
}

// Boxes are read back from the built shape, after its margin was set, so the primitive is the same
// rounded core that Bullet uses: half extents 1.5, 1, 0.5 become a core of 1.46, 0.96, 0.46 with
// radius 0.04. The cast needs s.kind to match the type behind shape, which holds when shape came
// from MakeBullet(s).
OverlapPrimitive Describe(const Shape& s, const btConvexShape& shape, const btTransform& pose)
{
    OverlapPrimitive p;
    p.kind = s.kind;
    p.axis = s.axis;
    if (s.kind == OverlapPrimitive::Kind::Box)
    {
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btVector3 h = box.getHalfExtentsWithoutMargin();
        p.coreHalf = {h.x(), h.y(), h.z()};
        p.radius = box.getMargin();
    }
    else if (s.kind == OverlapPrimitive::Kind::Sphere)
    {
        p.radius = s.size.x;
    }
    else
    {
        p.radius = s.size.x;
        p.halfHeight = s.size.y;
    }
    const btVector3& o = pose.getOrigin();
    p.center = {o.x(), o.y(), o.z()};
    for (int i = 0; i < 3; ++i)
    {
        const btVector3 c = pose.getBasis().getColumn(i);
        p.axes[i] = {c.x(), c.y(), c.z()};
    }
    return p;
}

// Keeps the smallest distance over the contact points reported, negative when the shapes
// penetrate. With none reported it stays at 1e30, which a test of <= 0 reads as apart.
struct Deepest final : btCollisionWorld::ContactResultCallback
{
    float distance = 1e30f;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        distance = std::min(distance, float(cp.getDistance()));
        return 0;
    }
};

// Runs Bullet's contact test on two loose objects that are never added to the world. The members
// are initialised in order of declaration, and the dispatcher and the world take addresses of
// those above them, so the order matters.
class PrimitiveOverlapTest : public ::testing::Test
{
protected:
    /// Bullet's deepest contact distance between the two shapes (1e30 with no contact point).
    float BulletDistance(const btConvexShape& sa, const btTransform& ta, const btConvexShape& sb, const btTransform& tb)
    {
        btCollisionObject a, b;
        a.setCollisionShape(const_cast<btConvexShape*>(&sa));
        b.setCollisionShape(const_cast<btConvexShape*>(&sb));
        a.setWorldTransform(ta);
        b.setWorldTransform(tb);
        Deepest cb;
        m_world.contactPairTest(&a, &b, cb);
        return cb.distance;
    }

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world{&m_dispatcher, &m_broadphase, &m_configuration};
};

using K = OverlapPrimitive::Kind;

TEST_F(PrimitiveOverlapTest, HandPlacedCasesMatchBullet)
{
    struct Case
    {
        const char* what;
        Shape a, b;
        Vector3 offset;   ///< b's position; a sits at the origin
        float yawDegrees; ///< b's rotation about y
        bool touching;    ///< the exact answer
        bool decided;     ///< the test decides this pair (else it leaves it to Bullet)
    };
    // Offsets sit just either side of first contact. The box's face at 0.5 and the sphere's 0.4
    // meet at 0.9, so 0.87 touches and 0.93 does not; a yaw of 90 degrees turns that face towards
    // x. In the corner case the nearest edge is 0.3 away on both x and z, inside the radius on
    // each axis, yet about 0.42 away in a straight line, so a test per axis would be wrong.
    const Case cases[] = {
        {"spheres apart", {K::Sphere, {0.4f, 0, 0}}, {K::Sphere, {0.5f, 0, 0}}, {0.95f, 0, 0}, 0, false, true},
        {"spheres overlapping", {K::Sphere, {0.4f, 0, 0}}, {K::Sphere, {0.5f, 0, 0}}, {0.85f, 0, 0}, 0, true, true},
        {"sphere inside a box", {K::Sphere, {0.4f, 0, 0}}, {K::Box, {1.5f, 1, 0.5f}}, {0.2f, 0.1f, 0}, 0, true, true},
        {"sphere before a face", {K::Sphere, {0.4f, 0, 0}}, {K::Box, {1.5f, 1, 0.5f}}, {0, 0, 0.93f}, 0, false, true},
        {"sphere through a face", {K::Sphere, {0.4f, 0, 0}}, {K::Box, {1.5f, 1, 0.5f}}, {0, 0, 0.87f}, 0, true, true},
        {"sphere off a rounded corner",
         {K::Sphere, {0.4f, 0, 0}},
         {K::Box, {1.5f, 1, 0.5f}},
         {1.80f, 0, 0.80f},
         0,
         false,
         true},
        {"sphere at a rotated box's face",
         {K::Sphere, {0.4f, 0, 0}},
         {K::Box, {1.5f, 1, 0.5f}},
         {0.87f, 0, 0},
         90,
         true,
         true},
        {"sphere clear of a rotated box",
         {K::Sphere, {0.4f, 0, 0}},
         {K::Box, {1.5f, 1, 0.5f}},
         {0.93f, 0, 0},
         90,
         false,
         true},
        {"sphere beside a capsule",
         {K::Sphere, {0.4f, 0, 0}},
         {K::Capsule, {0.3f, 0.7f, 0}},
         {0.68f, 0, 0},
         0,
         true,
         true},
        {"sphere above a capsule",
         {K::Sphere, {0.4f, 0, 0}},
         {K::Capsule, {0.3f, 0.7f, 0}},
         {0, 1.43f, 0},
         0,
         false,
         true},
        {"crossed capsules",
         {K::Capsule, {0.3f, 0.7f, 0}, 0},
         {K::Capsule, {0.3f, 0.7f, 0}, 2},
         {0, 0.58f, 0},
         0,
         true,
         true},
        {"parallel capsules apart",
         {K::Capsule, {0.3f, 0.7f, 0}},
         {K::Capsule, {0.3f, 0.7f, 0}},
         {0.62f, 0.3f, 0},
         0,
         false,
         true},
        {"box and box", {K::Box, {1, 1, 1}}, {K::Box, {1, 1, 1}}, {1.5f, 0, 0}, 0, true, false},
        {"box and capsule", {K::Box, {1, 1, 1}}, {K::Capsule, {0.3f, 0.7f, 0}}, {1.2f, 0, 0}, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto sa = MakeBullet(c.a);
        const auto sb = MakeBullet(c.b);
        btTransform ta = btTransform::getIdentity();
        btTransform tb(btQuaternion(btVector3(0, 1, 0), c.yawDegrees * SIMD_RADS_PER_DEG),
                       btVector3(c.offset.x, c.offset.y, c.offset.z));
        // Starting from the wrong answer makes a call that claims a decision without writing the
        // result fail below.
        bool touching = !c.touching;
        const bool decided = PrimitivesTouch(Describe(c.a, *sa, ta), Describe(c.b, *sb, tb), touching);
        EXPECT_EQ(decided, c.decided);
        // Bullet is asked even for pairs the primitive test leaves undecided, so the table's own
        // answers are checked in every row.
        EXPECT_EQ(BulletDistance(*sa, ta, *sb, tb) <= 0.0f, c.touching);
        if (decided)
        {
            EXPECT_EQ(touching, c.touching);
            bool swapped = !c.touching;
            PrimitivesTouch(Describe(c.b, *sb, tb), Describe(c.a, *sa, ta), swapped);
            EXPECT_EQ(swapped, c.touching) << "the answer does not depend on the order";
        }
    }
}

TEST_F(PrimitiveOverlapTest, RandomPosesAgreeWithBulletAwayFromTheSurface)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), size(0.1f, 1.5f), angle(0.0f, 6.2831853f);
    const K kinds[3][2] = {{K::Sphere, K::Sphere}, {K::Sphere, K::Box}, {K::Capsule, K::Capsule}};
    const K sphereCapsule[2] = {K::Sphere, K::Capsule};
    int checked = 0, touched = 0;
    for (int i = 0; i < 4000; ++i)
    {
        // Every fourth case is sphere against capsule and the rest go by i % 3: case 7 is sphere
        // and capsule, case 5 two capsules. Box with box and box with capsule stay out, since the
        // assertion below needs a decided pair.
        const K* pair = i % 4 == 3 ? sphereCapsule : kinds[i % 3];
        const Shape a{pair[0], {size(rng), size(rng), size(rng)}, i % 3};
        const Shape b{pair[1], {size(rng), size(rng), size(rng)}, (i / 3) % 3};
        const auto sa = MakeBullet(a);
        const auto sb = MakeBullet(b);
        const btTransform ta(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), angle(rng)),
                             btVector3(u(rng), u(rng), u(rng)));
        const btTransform tb(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), angle(rng)),
                             btVector3(u(rng), u(rng), u(rng)) * 2.5f);
        bool touching = false;
        ASSERT_TRUE(PrimitivesTouch(Describe(a, *sa, ta), Describe(b, *sb, tb), touching));
        const float d = BulletDistance(*sa, ta, *sb, tb);
        if (d > -2e-3f && d < 2e-3f)
        {
            continue; // on the surface Bullet's iterative answer is only this exact
        }
        ++checked;
        touched += touching;
        EXPECT_EQ(touching, d <= 0.0f) << "case " << i << ": Bullet distance " << d;
    }
    // At least 3501 of the 4000 cases must survive the surface filter, so the skip cannot quietly
    // hollow out the test.
    EXPECT_GT(checked, 3500);
    EXPECT_GT(touched, 500) << "the table must hold touching pairs";
    EXPECT_LT(touched, checked - 500) << "and separate pairs";
}
} // namespace
} // namespace engine::test
