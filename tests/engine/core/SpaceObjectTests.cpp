// Space (axes, Euler order and round trip, LookRotation) and the object model: hierarchy,
// world and local poses, re-parenting, activation cascade and generational references.
#include "CoreFixture.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformArena.h"
#include "engine/core/TransformMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gmock/gmock.h>
#include <limits>
#include <vector>

using namespace engine;
using coretest::Host;
using coretest::Journal;
using coretest::JournalTest;
using coretest::Probe;
using coretest::QuietProbe;
using ::testing::ElementsAre;

namespace
{

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

/// Same rotation: both turn the three axes alike.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f)
{
    for (const Vector3& axis : {Vec3::Right, Vec3::Up, Vec3::Forward})
    {
        ExpectNear(a * axis, b * axis, tolerance);
    }
}

// --- Space ------------------------------------------------------------------------------------

TEST(Space, DefaultFrameIsYUpZForwardXRight)
{
    ExpectNear(Quaternion(1, 0, 0, 0) * Vec3::Forward, {0, 0, 1});
    // Left-handed: yawing +90° turns forward to the right, pitching +90° turns it down.
    ExpectNear(QuaternionFromEuler({0, 90, 0}) * Vec3::Forward, Vec3::Right);
    ExpectNear(QuaternionFromEuler({90, 0, 0}) * Vec3::Forward, Vec3::Down);
    ExpectNear(QuaternionFromEuler({0, 0, 90}) * Vec3::Right, Vec3::Up);
}

TEST(Space, EulerAnglesApplyZThenXThenY)
{
    struct Case
    {
        Vector3 euler, input, expected;
    };
    // Each case gives a different answer for any other order of the three turns.
    const Case cases[] = {
        {{90, 0, 90}, Vec3::Right, Vec3::Forward}, // Z: right→up, then X: up→forward
        {{0, 90, 90}, Vec3::Right, Vec3::Up},      // Z: right→up, then Y leaves up alone
        {{90, 90, 0}, Vec3::Up, Vec3::Right},      // X: up→forward, then Y: forward→right
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(QuaternionFromEuler(c.euler) * c.input, c.expected);
    }
}

TEST(Space, EulerRoundTripGivesTheSameAnglesOrTheSameRotation)
{
    const Vector3 exact[] = {{0, 0, 0}, {10, 20, 30}, {55, 0, 0}, {350, 45, 300}, {30, 270, 15}, {80, 179, 1}};
    for (const Vector3& e : exact)
    {
        SCOPED_TRACE(::testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        ExpectNear(EulerFromQuaternion(QuaternionFromEuler(e)), e, 2e-3f);
    }
    // Near and at gimbal lock the angles are not unique, but the rotation must survive.
    const Vector3 locked[] = {{90, 30, 20}, {270, 10, 40}, {89.5f, 10, 30}, {-89.7f, 200, 60}, {120, 30, 10}};
    for (const Vector3& e : locked)
    {
        SCOPED_TRACE(::testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const Vector3 back = EulerFromQuaternion(QuaternionFromEuler(e));
        for (float a : {back.x, back.y, back.z})
        {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        ExpectSameRotation(QuaternionFromEuler(back), QuaternionFromEuler(e), 2e-3f);
    }
}

TEST(Space, LookRotationTurnsForwardToTheDirectionAndKeepsUpUp)
{
    const Vector3 directions[] = {{1, 0, 0}, {0, -1, 1}, {-3, 2, -5}, {0, 0, -1}};
    for (const Vector3& d : directions)
    {
        SCOPED_TRACE(::testing::Message() << "direction " << d.x << "," << d.y << "," << d.z);
        const Quaternion q = LookRotation(d);
        ExpectNear(q * Vec3::Forward, glm::normalize(d));
        const Vector3 up = q * Vec3::Up;
        EXPECT_GT(up.y, 0.0f) << "up stays on the upper side";
        EXPECT_NEAR((q * Vec3::Right).y, 0.0f, 1e-5f) << "no roll";
    }
    // Looking straight up or down still gives a proper rotation; a zero direction gives identity.
    ExpectNear(LookRotation(Vec3::Up) * Vec3::Forward, Vec3::Up);
    ExpectNear(LookRotation(Vec3::Down) * Vec3::Forward, Vec3::Down);
    ExpectSameRotation(LookRotation(Vec3::Zero), Quaternion(1, 0, 0, 0));
}

TEST(Space, LookRotationOnGroundIsLookRotationOfTheFlatDirection)
{
    // The axes, both sides of a half turn (x a hair either side of zero with z below), a tiny and a
    // huge direction, and a ring of directions between.
    std::vector<Vector2> directions = {{0, 1},      {1, 0},       {0, -1},        {-1, 0},
                                       {1e-7f, -1}, {-1e-7f, -1}, {3e-4f, 2e-4f}, {4e6f, -3e6f}};
    for (int k = 0; k < 360; ++k)
    {
        const float a = static_cast<float>(k) * 0.0174533f + 0.01f;
        directions.emplace_back(std::sin(a) * 2.5f, std::cos(a) * 2.5f);
    }
    for (const Vector2& d : directions)
    {
        SCOPED_TRACE(::testing::Message() << "direction " << d.x << ",0," << d.y);
        const Quaternion q = LookRotationOnGround(d.x, d.y);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        ExpectSameRotation(q, LookRotation(Vector3(d.x, 0.0f, d.y)), 1e-5f);
    }
}

// World matrices are composed with MultiplyMatrices: its every result must be glm's, bit for bit,
// signed zeros, infinities, tiny and huge values included, or drawn frames and saved poses change.
TEST(Space, TheTransformsMatrixProductIsGlmsBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 3e38f, -3e38f, tiny, -tiny, 1e-30f, inf, -inf};
    RandomStream random(7);
    for (int round = 0; round < 200; ++round)
    {
        Matrix4 a, b;
        for (int i = 0; i < 16; ++i)
        {
            // Mostly ordinary values with a special one now and then, in either matrix.
            const auto pick = [&]
            {
                const float r = random.Value();
                return r < 0.25f ? specials[int(random.Value() * 11.99f)] : (r - 0.6f) * 40.0f;
            };
            a[i / 4][i % 4] = pick();
            b[i / 4][i % 4] = pick();
        }
        const Matrix4 expected = a * b;
        const Matrix4 actual = MultiplyMatrices(a, b);
        for (int i = 0; i < 16; ++i)
        {
            const float e = expected[i / 4][i % 4];
            const float g = actual[i / 4][i % 4];
            if (std::isnan(e))
            {
                EXPECT_TRUE(std::isnan(g)) << "round " << round << ", element " << i;
            }
            else
            {
                EXPECT_EQ(std::memcmp(&e, &g, sizeof e), 0)
                    << "round " << round << ", element " << i << ": " << e << " against " << g;
            }
        }
    }
}

// A local matrix is made from its position, rotation and scale without multiplying matrices; its
// every element must equal the product of glm's translate, rotate and scale matrices (only the
// signs of zeros may differ: +0 == -0), for zero, negative, tiny and huge scales too.
TEST(Space, ALocalMatrixIsTheProductOfItsTranslationRotationAndScale)
{
    const float scales[] = {1.0f, 0.0f, -1.0f, 2.5f, 1e-30f, 3e30f, -0.25f};
    RandomStream random(11);
    for (int round = 0; round < 200; ++round)
    {
        const auto value = [&] { return (random.Value() - 0.5f) * 80.0f; };
        const Vector3 p(value(), value(), value());
        const Quaternion q = glm::normalize(Quaternion(value(), value(), value(), value()));
        const auto scale = [&] { return random.Value() < 0.3f ? scales[int(random.Value() * 6.99f)] : value(); };
        const Vector3 s(scale(), scale(), scale());
        const Matrix4 expected = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), s);
        const Matrix4 actual = TranslateRotateScale(p, q, s);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(actual[i / 4][i % 4], expected[i / 4][i % 4]) << "round " << round << ", element " << i;
        }
    }
}

// --- Objects ----------------------------------------------------------------------------------

using Objects = JournalTest;

// A stale subtree is marked once: later changes above or inside it must still reach every
// descendant's world pose and Version(), in any order of reads and writes, and across a change
// of parent.
TEST_F(Objects, ChangesToAStaleHierarchyReachEveryDescendant)
{
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B", &a)->GetTransform();
    Transform& c = GameObject::Create("C", &b)->GetTransform();
    Transform& other = GameObject::Create("Other")->GetTransform();
    other.SetPosition({0, 10, 0});
    c.SetLocalPosition({0, 0, 1});

    // Nothing read yet (all stale): each move still changes the grandchild's version.
    auto seen = c.Version();
    a.SetPosition({1, 0, 0});
    EXPECT_NE(c.Version(), seen);
    seen = c.Version();
    b.SetLocalPosition({0, 2, 0});
    EXPECT_NE(c.Version(), seen);
    seen = c.Version();
    a.SetLocalScale({2, 2, 2});
    EXPECT_NE(c.Version(), seen);
    ExpectNear(c.GetPosition(), {1, 4, 2});

    // The grandchild is fresh, its parent is read too; moving the root makes both stale again.
    ExpectNear(b.GetPosition(), {1, 4, 0});
    seen = c.Version();
    a.SetPositionAndRotation({0, 0, 0}, QuaternionFromEuler({0, 90, 0}));
    EXPECT_NE(c.Version(), seen);
    ExpectNear(c.GetPosition(), {2, 4, 0});
    ExpectNear(b.GetPosition(), {0, 4, 0});
    const auto unchanged = c.Version();
    EXPECT_EQ(c.Version(), unchanged) << "reading changes nothing";

    // A new parent whose own stamp is older still yields a new version, and the new pose.
    seen = c.Version();
    b.SetParent(&other, false);
    EXPECT_NE(c.Version(), seen);
    ExpectNear(c.GetPosition(), {0, 12, 1});
    seen = c.Version();
    other.SetPosition({0, 20, 0});
    EXPECT_NE(c.Version(), seen);
    ExpectNear(c.GetPosition(), {0, 22, 1});
}

// Moves reach a transform's children through the links the transforms keep to them: those links
// must follow every change of parent and every destroyed child, whatever the order.
TEST_F(Objects, MovesReachTheChildrenLeftAfterReparentingAndDestroying)
{
    Transform& p = GameObject::Create("P")->GetTransform();
    Transform& q = GameObject::Create("Q")->GetTransform();
    Transform* kids[4] = {};
    Transform* grandkids[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        kids[i] = &GameObject::Create("Kid", &p)->GetTransform();
        kids[i]->SetLocalPosition({float(i), 0, 0});
        grandkids[i] = &GameObject::Create("Grandkid", kids[i])->GetTransform();
        grandkids[i]->SetLocalPosition({0, 1, 0});
    }
    const std::size_t liveBefore = TransformArena::LiveSlots();
    // Take out the first, a middle one and the last linked, each while everything is fresh.
    ExpectNear(grandkids[3]->GetPosition(), {3, 1, 0});
    Object::Destroy(&kids[1]->GetGameObject());
    Step();
    EXPECT_EQ(TransformArena::LiveSlots(), liveBefore - 2) << "the child and its own child gave back their slots";
    ExpectNear(grandkids[0]->GetPosition(), {0, 1, 0});
    kids[3]->SetParent(&q, false);
    ExpectNear(grandkids[2]->GetPosition(), {2, 1, 0});
    kids[0]->SetParent(nullptr, true);

    p.SetPosition({0, 0, 10});
    // The one child left under P follows it:
    ExpectNear(grandkids[2]->GetPosition(), {2, 1, 10});
    // A child moved to the scene root stays:
    ExpectNear(grandkids[0]->GetPosition(), {0, 1, 0});
    // A child moved under Q stays:
    ExpectNear(grandkids[3]->GetPosition(), {3, 1, 0});
    q.SetPosition({0, 5, 0});
    ExpectNear(grandkids[3]->GetPosition(), {3, 6, 0});
    ExpectNear(grandkids[2]->GetPosition(), {2, 1, 10});
    kids[0]->SetParent(&p, false);
    p.SetPosition({0, 0, 20});
    // And a child put back follows again:
    ExpectNear(grandkids[0]->GetPosition(), {0, 1, 20});
    EXPECT_EQ(p.GetChildCount(), 2);

    // Destroying the parent with its children gives every slot back.
    Object::Destroy(&p.GetGameObject());
    Object::Destroy(&q.GetGameObject());
    Step();
    EXPECT_EQ(TransformArena::LiveSlots(), liveBefore - 10);
    EXPECT_EQ(
        reinterpret_cast<std::uintptr_t>(&GameObject::Create("Next")->GetTransform()) % TransformArena::kSlotAlign, 0u);
}

// The one-pass refresh computes what reading each transform would, bit for bit, children made
// before or after their parents alike, and passes over the slots of destroyed transforms.
TEST_F(Objects, RefreshingAllWorldMatricesGivesWhatReadingEachGives)
{
    const auto build = [](const char* name)
    {
        std::vector<Transform*> chain;
        Transform& root = GameObject::Create(name)->GetTransform();
        Transform& later = GameObject::Create("Later")->GetTransform(); // made before its parent
        chain = {&root, &GameObject::Create("Mid", &root)->GetTransform(), &later};
        later.SetParent(chain[1], false);
        chain.push_back(&GameObject::Create("Leaf", &later)->GetTransform());
        for (std::size_t i = 0; i < chain.size(); ++i)
        {
            const float f = float(i) + 0.37f;
            chain[i]->SetLocalPosition({f, -0.5f * f, 2.0f / f});
            chain[i]->SetLocalEulerAngles({13.0f * f, -41.0f * f, 7.0f});
            chain[i]->SetLocalScale({1.1f, 0.9f, 1.0f + 0.01f * f});
        }
        return chain;
    };
    const std::vector<Transform*> read = build("Read");
    const std::vector<Transform*> refreshed = build("Refreshed");
    Object::Destroy(GameObject::Create("Gone"));
    Step();
    for (std::size_t i = read.size(); i-- > 0;)
    {
        read[i]->LocalToWorld(); // leaf first: each reads its parents on the way
    }
    Transform::RefreshWorldMatrices();
    for (std::size_t i = 0; i < read.size(); ++i)
    {
        const Matrix4 expected = read[i]->LocalToWorld();
        const Quaternion expectedRotation = read[i]->GetRotation();
        EXPECT_EQ(std::memcmp(&expected, &refreshed[i]->LocalToWorld(), sizeof expected), 0) << "transform " << i;
        const Quaternion rotation = refreshed[i]->GetRotation();
        EXPECT_EQ(std::memcmp(&expectedRotation, &rotation, sizeof rotation), 0) << "transform " << i;
    }
}

// Across several blocks of the transform arena, with parents in a later block than their
// children, after slots were given back and handed out again (a new transform there must not see
// the old one's cached values), and with moves after a refresh, every world pose is the one its
// chain gives.
TEST_F(Objects, WorldValuesFollowEachTransformAcrossBlocksAndReusedSlots)
{
    const int count = static_cast<int>(TransformArena::kSlotsPerBlock) * 2 + 7;
    std::vector<Transform*> children;
    for (int i = 0; i < count; ++i)
    {
        Transform& child = GameObject::Create("Child")->GetTransform();
        child.SetLocalPosition({0, 1, 0});
        children.push_back(&child);
    }
    std::vector<Transform*> parents;
    for (int i = 0; i < count; ++i)
    {
        Transform& parent = GameObject::Create("Parent")->GetTransform();
        parent.SetPositionAndRotation({float(i), 0, 0}, QuaternionFromEuler({0, 90, 0}));
        children[static_cast<std::size_t>(i)]->SetParent(&parent, false);
        parents.push_back(&parent);
    }
    Transform::RefreshWorldMatrices();
    for (int i = 0; i < count; i += 97)
    {
        ExpectNear(children[static_cast<std::size_t>(i)]->GetPosition(), {float(i), 1, 0});
        ExpectSameRotation(children[static_cast<std::size_t>(i)]->GetRotation(), QuaternionFromEuler({0, 90, 0}));
    }

    // Give back every other parent with its child; the slots come back to new transforms that
    // start at the origin, unturned, whatever the old ones held.
    for (int i = 0; i < count; i += 2)
    {
        Object::Destroy(&parents[static_cast<std::size_t>(i)]->GetGameObject());
    }
    Step();
    std::vector<Transform*> fresh;
    for (int i = 0; i < count; i += 2)
    {
        fresh.push_back(&GameObject::Create("Fresh")->GetTransform());
    }
    for (std::size_t k = 0; k < fresh.size(); k += 53)
    {
        ExpectNear(fresh[k]->GetPosition(), {0, 0, 0});
        const Quaternion r = fresh[k]->GetRotation();
        EXPECT_EQ(r, Quaternion(1, 0, 0, 0));
    }
    // Moves after the refresh, of a parent in a later block than its child, reach the child.
    parents[1]->SetPosition({0, 0, 5});
    fresh.back()->SetLocalPosition({3, 0, 0});
    Transform::RefreshWorldMatrices();
    ExpectNear(children[1]->GetPosition(), {0, 1, 5});
    ExpectNear(fresh.back()->GetPosition(), {3, 0, 0});
    const int last = count % 2 == 0 ? count - 1 : count - 2; // the last child whose parent stayed
    ExpectNear(children[static_cast<std::size_t>(last)]->GetPosition(), {float(last), 1, 0});
}

// A transform read while its children are left stale (a figure's root: read every frame, its
// joints not) moves without visiting them; any child brought up to date, or a fresh child linked
// under it, must still be reached by the next move, however deep.
TEST_F(Objects, MovesReachChildrenReadOrLinkedSinceTheLastMove)
{
    Transform& root = GameObject::Create("Root")->GetTransform();
    Transform& joint = GameObject::Create("Joint", &root)->GetTransform();
    Transform& tip = GameObject::Create("Tip", &joint)->GetTransform();
    Transform& loose = GameObject::Create("Loose")->GetTransform();
    joint.SetLocalPosition({0, 1, 0});
    tip.SetLocalPosition({0, 1, 0});
    for (int frame = 1; frame <= 3; ++frame)
    {
        root.SetPosition({float(frame), 0, 0});
        ExpectNear(root.GetPosition(), {float(frame), 0, 0}); // the root alone is read
    }
    ExpectNear(tip.GetPosition(), {3, 2, 0});
    const auto seen = tip.Version();
    root.SetPosition({5, 0, 0});
    EXPECT_NE(tip.Version(), seen);
    ExpectNear(joint.GetPosition(), {5, 1, 0}); // the joint is fresh, its tip stale
    root.SetPosition({6, 0, 0});
    ExpectNear(tip.GetPosition(), {6, 2, 0});

    // A fresh transform linked under a root whose children are all stale.
    ExpectNear(loose.GetPosition(), {0, 0, 0});
    root.SetPosition({7, 0, 0});
    ExpectNear(root.GetPosition(), {7, 0, 0});
    loose.SetParent(&root, false);
    ExpectNear(loose.GetPosition(), {7, 0, 0});
    ExpectNear(root.GetPosition(), {7, 0, 0});
    root.SetPosition({8, 0, 0});
    ExpectNear(loose.GetPosition(), {8, 0, 0});
    ExpectNear(tip.GetPosition(), {8, 2, 0});
    Transform::RefreshWorldMatrices();
    root.SetPositionAndRotation({9, 0, 0}, QuaternionFromEuler({0, 0, 90}));
    ExpectNear(tip.GetPosition(), {7, 0, 0});
}

// Turning to a rotation only when it differs: the stored rotation is bit for bit what
// SetLocalRotation stores, and a turn to the rotation already held changes nothing, not even the
// version of the transform or of those below it.
TEST_F(Objects, TurningToTheHeldRotationChangesNothing)
{
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B")->GetTransform();
    Transform& below = GameObject::Create("Below", &a)->GetTransform();
    const Quaternion unnormalised(0.9f, 0.3f, -0.2f, 0.1f);
    EXPECT_TRUE(a.TurnLocalRotationTo(unnormalised));
    b.SetLocalRotation(unnormalised);
    const Quaternion ra = a.GetLocalRotation(), rb = b.GetLocalRotation();
    EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0);
    ExpectNear(below.GetPosition(), {0, 0, 0});
    const auto version = below.Version();
    EXPECT_FALSE(a.TurnLocalRotationTo(unnormalised));
    EXPECT_FALSE(a.TurnLocalRotationTo(unnormalised * 2.0f)) << "the same rotation, normalised";
    EXPECT_EQ(below.Version(), version);
    EXPECT_TRUE(a.TurnLocalRotationTo(QuaternionFromEuler({0, 0, 90})));
    EXPECT_NE(below.Version(), version);
    ExpectSameRotation(below.GetRotation(), QuaternionFromEuler({0, 0, 90}));
}

TEST_F(Objects, ChildWorldPoseFollowsParentPositionRotationAndScale)
{
    GameObject* parent = GameObject::Create("Parent");
    Transform& p = parent->GetTransform();
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child", &p);
    Transform& c = child->GetTransform();
    c.SetLocalPosition({1, 0, 0});

    // (1,0,0) scaled by 2 and yawed +90° is (0,0,-2).
    ExpectNear(c.GetPosition(), {1, 2, 1});
    ExpectNear(c.Forward(), Vec3::Right);
    ExpectNear(c.GetLossyScale(), {2, 2, 2});
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({0.5f, -1, 4})), {0.5f, -1, 4});

    // Moving the parent moves the child; setting the child's world position sets its local one.
    const auto version = c.Version();
    p.SetPosition({0, 0, 0});
    EXPECT_NE(c.Version(), version);
    ExpectNear(c.GetPosition(), {0, 0, -2});
    c.SetPosition({0, 0, 4});
    ExpectNear(c.GetLocalPosition(), {-2, 0, 0});

    EXPECT_EQ(c.GetParent(), &p);
    EXPECT_EQ(&c.Root(), &p);
    EXPECT_TRUE(c.IsChildOf(p));
    EXPECT_FALSE(p.IsChildOf(c));
}

TEST_F(Objects, ChildrenKeepTheirOrderAndAreFoundByPath)
{
    Transform& root = GameObject::Create("Root")->GetTransform();
    Transform& a = GameObject::Create("A", &root)->GetTransform();
    Transform& b = GameObject::Create("B", &root)->GetTransform();
    Transform& leaf = GameObject::Create("Leaf", &b)->GetTransform();

    EXPECT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(root.GetChild(0), &a);
    EXPECT_EQ(root.Find("B/Leaf"), &leaf);
    EXPECT_EQ(root.Find("B/Nope"), nullptr);
    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    {
        LogCapture log;
        EXPECT_EQ(root.GetChild(2), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
    }
    {
        LogCapture log;
        root.SetParent(&leaf);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "own descendant"));
        EXPECT_EQ(root.GetParent(), nullptr);
    }
}

TEST_F(Objects, SetParentKeepsTheWorldPoseOnlyWhenAsked)
{
    for (bool keepWorld : {true, false})
    {
        SCOPED_TRACE(keepWorld ? "world position stays" : "local values stay");
        Transform& newParent = GameObject::Create("NewParent")->GetTransform();
        newParent.SetPosition({10, 0, 0});
        newParent.SetEulerAngles({0, 90, 0});
        newParent.SetLocalScale({2, 2, 2});
        Transform& item = GameObject::Create("Item")->GetTransform();
        item.SetPosition({1, 2, 3});
        item.SetEulerAngles({0, 30, 0});

        item.SetParent(&newParent, keepWorld);
        EXPECT_EQ(item.GetParent(), &newParent);
        EXPECT_EQ(newParent.GetChild(0), &item);
        EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1u) << "the item is no longer a root";
        if (keepWorld)
        {
            ExpectNear(item.GetPosition(), {1, 2, 3});
            ExpectSameRotation(item.GetRotation(), QuaternionFromEuler({0, 30, 0}));
            ExpectNear(item.GetLossyScale(), {1, 1, 1});
        }
        else
        {
            ExpectNear(item.GetLocalPosition(), {1, 2, 3});
            ExpectNear(item.GetPosition(), newParent.TransformPoint({1, 2, 3}));
            ExpectSameRotation(item.GetRotation(), QuaternionFromEuler({0, 120, 0}));
        }
        // Back to the root of the scene, keeping the world pose.
        const Vector3 world = item.GetPosition();
        item.SetParent(nullptr);
        EXPECT_EQ(item.GetParent(), nullptr);
        ExpectNear(item.GetPosition(), world);
        Object::Destroy(&newParent.GetGameObject());
        Object::Destroy(&item.GetGameObject());
        Step();
    }
}

TEST_F(Objects, ActivationCascadesThroughTheHierarchy)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
    GameObject* sleeper = GameObject::Create("Sleeper", &parent->GetTransform());
    child->AddComponent<Probe>("child", journal);
    grandchild->AddComponent<Probe>("grand", journal);
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>("sleeper", journal);
    journal.clear();

    parent->SetActive(false);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_TRUE(grandchild->ActiveSelf());
    EXPECT_THAT(journal, ElementsAre("child.OnDisable", "grand.OnDisable"));

    journal.clear();
    parent->SetActive(true);
    EXPECT_TRUE(grandchild->ActiveInHierarchy());
    EXPECT_FALSE(sleeper->ActiveInHierarchy()) << "an object switched off itself stays off";
    EXPECT_THAT(journal, ElementsAre("child.OnEnable", "grand.OnEnable"));

    // Moving an active object under an inactive parent puts it to sleep.
    journal.clear();
    grandchild->GetTransform().SetParent(&sleeper->GetTransform());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_THAT(journal, ElementsAre("grand.OnDisable"));
}

TEST_F(Objects, ReferencesGoNullAfterTheEndOfFrameDestroy)
{
    const std::size_t liveBefore = LiveObjectCount();
    GameObject* object = GameObject::Create("Doomed");
    Probe* probe = object->AddComponent<Probe>("p", journal);
    GameObject::Create("DoomedChild", &object->GetTransform())->AddComponent<Probe>("child", journal);
    Ref<GameObject> objectRef(object);
    Ref<Probe> probeRef(probe);
    const ObjectHandle handle = object->GetHandle();

    Object::Destroy(object);
    Object::Destroy(object); // queued twice: destroyed once
    EXPECT_TRUE(objectRef.IsValid()) << "destroy waits for the end of the frame";
    EXPECT_TRUE(object->IsDestroyRequested());
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr) << "searches skip objects being destroyed";
    EXPECT_EQ(GameObject::Find("DoomedChild"), nullptr) << "and everything below them";
    EXPECT_TRUE(FindObjectsOfType<Probe>().empty());

    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(LiveObjectCount(), liveBefore);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.OnDestroy"), 1);

    // A new object may reuse the slot; the old handle still names nothing.
    GameObject* next = GameObject::Create("Next");
    EXPECT_FALSE(handle.IsValid());
    EXPECT_NE(handle.Get(), next);
    EXPECT_NE(next->GetInstanceID(), 0);
}

TEST_F(Objects, DestroyingAParentDisablesThenDestroysTheWholeSubtree)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    GameObject* inactive = GameObject::Create("Inactive", &parent->GetTransform());
    parent->AddComponent<Probe>("parent", journal);
    child->AddComponent<Probe>("child", journal);
    inactive->SetActive(false);
    inactive->AddComponent<Probe>("never-woken", journal);
    Ref<GameObject> childRef(child);
    Step();
    journal.clear();

    Object::Destroy(parent);
    Object::Destroy(child); // already going with its parent: skipped
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0u);
    // Every OnDisable of the subtree comes before any OnDestroy.
    Journal ends;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(ends),
                 [](const std::string& line) { return line.find(".OnD") != std::string::npos; });
    EXPECT_THAT(ends, ElementsAre("parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"));
    EXPECT_TRUE(Only(journal, "never-woken").empty()) << "a component that never woke gets no OnDestroy";
}

TEST_F(Objects, DestroyingOneComponentKeepsTheObject)
{
    GameObject* object = GameObject::Create("Holder");
    QuietProbe* before = object->AddComponent<QuietProbe>("q", journal);
    Probe* probe = object->AddComponent<Probe>("p", journal);
    Host* after = object->AddComponent<Host>();
    journal.clear();
    Object::Destroy(probe);
    EXPECT_EQ(object->GetComponent<Probe>(), probe) << "still there until the end of the frame";
    Step();
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    // The lookups still find the right component on each side of the one that went.
    EXPECT_EQ(object->GetComponent<QuietProbe>(), before);
    EXPECT_EQ(object->GetComponent<Host>(), after);
    EXPECT_EQ(object->GetComponents<Component>().size(), 3u) << "the transform and the two left";
    EXPECT_THAT(Only(journal, "p.On"), ElementsAre("p.OnDisable", "p.OnDestroy"));

    LogCapture log;
    Object::Destroy(&object->GetTransform());
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be destroyed"));
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
}

} // namespace
