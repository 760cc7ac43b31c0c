/*
 * Checks ray queries against hand-placed colliders, and the plane and layer-mask arithmetic that
 * goes with them. The scene tests cast straight after creating or changing an object, with no step
 * in between, so they also hold the queries to the scene as it is now; only after a destroy do
 * they step first. One RaycastHit is reused through a test, so its fields are read only after a
 * cast that is asserted to hit. The plane and mask tests use no fixture.
 */
#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Plane.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{
namespace
{
// The box is centred on the object, so its top lies 0.5 above the given position and its sides 5
// out; the distances expected below rest on these numbers.
GameObject* MakePlatform(const std::string& name, const Vector3& at, int layer)
{
    GameObject* go = GameObject::Create(name);
    go->SetTag("Platform");
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    return go;
}
} // namespace

TEST_F(PhysicsTest, RayHitsThePlatformUnderItAndMissesOneOutsideTheMask)
{
    GameObject* inMask = MakePlatform("Start", {0, 0, 0}, 8);
    MakePlatform("Other", {20, 0, 0}, 9);
    const LayerMask env = LayerMask::OfLayer(8);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 2}, {0, -1, 0}, 100.0f, env, hit));
    EXPECT_EQ(hit.collider, inMask->GetComponent<Collider>());
    EXPECT_EQ(hit.collider->GetTag(), "Platform");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 100.0f, env, hit));
    EXPECT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 100.0f,
                                 LayerMask::OfLayer(8).value | LayerMask::OfLayer(9).value, hit));
    // The top face is 10 - 0.5 = 9.5 from the ray's origin, so a reach of 9 falls short.
    EXPECT_FALSE(Physics::Raycast({1, 10, 2}, {0, -1, 0}, 9.0f, env, hit)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({1, 10, 2}, {0, 1, 0}, 100.0f, env, hit)) << "pointing away";
}

TEST_F(PhysicsTest, TriggersAreHitUnlessAskedToIgnore)
{
    GameObject* ground = MakePlatform("Ground", {0, 0, 0}, 0);
    GameObject* zone = MakeTrigger("Zone", {0, 3, 0}, {2, 2, 2}, "Gate");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, zone->GetComponent<Collider>());
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit, Physics::kInfinity,
                                 LayerMask(Physics::kDefaultRaycastLayers), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());

    // The zone's top is at y = 4 and the ground's at 0.5, so the hits are expected nearest first,
    // at 6 and then 9.5.
    const auto all = Physics::RaycastAll(Ray({0, 10, 0}, {0, -1, 0}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, zone->GetComponent<Collider>());
    EXPECT_EQ(all[1].collider, ground->GetComponent<Collider>());
    EXPECT_LT(all[0].distance, all[1].distance);

    zone->SetLayer(2); // "Ignore Raycast" is outside the default mask
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
}

TEST_F(PhysicsTest, RaysSeeMovedScaledDisabledAndDestroyedCollidersAtOnce)
{
    GameObject* p = MakePlatform("P", {0, 0, 0}, 0);
    RaycastHit hit;
    const Ray ray({7, 10, 0}, {0, -1, 0});
    // At x = 7 the ray passes outside the half width of 5; scaling x by 2 makes it 10.
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    p->GetTransform().SetLocalScale({2, 1, 2});
    EXPECT_TRUE(Physics::Raycast(ray, hit)) << "a 20-wide platform reaches x = 7";
    p->GetTransform().SetPosition({0, -3, 0});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.point.y, -2.5f, 1e-3f);
    p->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    p->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    Object::Destroy(p);
    Step();
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(PhysicsTest, MeshCollidersTakeRunTimeMeshesAndRefuseBrokenOnes)
{
    GameObject* go = GameObject::Create("Path");
    go->GetTransform().SetPosition({0, 1, 0});
    auto* mc = go->AddComponent<MeshCollider>();
    const std::vector<Vector3> quad = {{-1, 0, 0}, {-1, 0, 4}, {1, 0, 0}, {1, 0, 4}};
    // Both triangles share the diagonal from corner 1 to corner 2. The ray comes down at x = 0.5,
    // z = 3, where the diagonal is at x = -0.5, so it tests the second triangle.
    ASSERT_TRUE(mc->SetMesh(quad, std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 5, 3}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

    LogCapture log;
    // Index 7 points past the four vertices, and the next call's two indices make no whole
    // triangle. Both must be refused before the old mesh is given up.
    EXPECT_FALSE(mc->SetMesh(quad, std::vector<std::uint32_t>{0, 1, 7}));
    EXPECT_FALSE(mc->SetMesh(quad, std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error, "mesh refused"), 2);
    EXPECT_TRUE(Physics::Raycast(Ray({0.5f, 5, 3}, {0, -1, 0}), hit)) << "the previous mesh stays";
    mc->ClearMesh();
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 5, 3}, {0, -1, 0}), hit));
}

TEST(PlaneTest, RaycastGivesTheDistanceAlongTheRay)
{
    const Plane ground(Vec3::Up, Vec3::Zero);
    struct Case
    {
        Ray ray;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {Ray({0, 10, 0}, {0, -1, 0}), true, 10.0f},
        {Ray({0, 30, -11}, {0, -std::sin(55 * Mathf::Deg2Rad), std::cos(55 * Mathf::Deg2Rad)}), true,
         30.0f / std::sin(55 * Mathf::Deg2Rad)},
        {Ray({0, 10, 0}, {1, 0, 0}), false, 0.0f},
        {Ray({0, 10, 0}, {0, 1, 0}), false, -10.0f},
    };
    for (const Case& c : cases)
    {
        // The odd start value shows that the distance is written on a miss too: 0 for a parallel
        // ray and -10 for one that points away from the plane.
        float d = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, d), c.hits);
        EXPECT_NEAR(d, c.distance, 1e-3f);
    }
    EXPECT_NEAR(Plane(Vec3::Up, Vector3(0, 2, 0)).GetDistanceToPoint({5, 5, 5}), 3.0f, 1e-5f);
}

TEST(LayerMaskTest, NamesAndMasks)
{
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Env"));
    EXPECT_EQ(LayerMask::LayerToName(8), "Env");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Env"}).value, (1u << 0) | (1u << 8));
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"Missing"}).value, 0u);
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Bad"));
    EXPECT_TRUE(LayerMask::OfLayer(31).Contains(31));
    EXPECT_FALSE(LayerMask::OfLayer(31).Contains(32));
    // A number outside 0 to 31 must give an empty mask and not wrap round to another layer, as 40
    // modulo 32 = 8 would.
    EXPECT_EQ(LayerMask::OfLayer(40).value, 0u);
    LayerMask::SetLayerName(8, "");
}

} // namespace engine::test
