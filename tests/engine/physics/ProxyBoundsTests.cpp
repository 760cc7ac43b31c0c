// The boxes the physics world hands its broadphase for collider proxies: computed from the pose and
// the extents kept in the proxy, they must be exactly what the shapes compute; and a collider moved,
// turned, rescaled, moved to another layer or disabled and enabled between steps must be found
// exactly where it is, by ray casts before the step and by triggers in it.
#include "PhysicsFixture.h"
#include "detail/PhysicsWorldImpl.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <functional>
#include <random>

namespace engine::test
{
namespace
{
TriggerProbe& Probe(GameObject* go) { return *go->GetComponent<TriggerProbe>(); }

TEST(ProxyBoundsTest, BoxesFromTheKeptExtentsAreExactlyTheShapesOwn)
{
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    shapes.push_back(std::make_unique<btCapsuleShape>(0.2f, 1.3f));
    shapes.push_back(std::make_unique<btCapsuleShapeX>(0.35f, 0.8f));
    shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.05f, 2.5f));
    shapes.push_back(std::make_unique<btSphereShape>(0.4f));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.5f, 0.02f, 0.7f)));
    shapes.push_back(std::make_unique<btCylinderShape>(btVector3(0.5f, 1.0f, 0.5f))); // asked of the shape
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (auto& shape : shapes)
    {
        PhysicsProxy p;
        p.shape = std::move(shape);
        physics_detail::KeepBoundsOf(p);
        for (int i = 0; i < 200; ++i)
        {
            btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
            q.normalize();
            const btTransform pose(q, btVector3(300 * u(rng), 20 * u(rng), 300 * u(rng)));
            physics_detail::ComputeBounds(p, pose);
            btVector3 min, max;
            p.shape->getAabb(pose, min, max);
            const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
            min -= threshold;
            max += threshold;
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_EQ(p.boxMin[k], min[k]) << p.shape->getName() << " pose " << i;
                ASSERT_EQ(p.boxMax[k], max[k]) << p.shape->getName() << " pose " << i;
            }
        }
        shape = std::move(p.shape);
    }
}

/// A character as the game makes one: a capsule trigger 0.2 in radius and 1.7 tall standing on its
/// object's origin, with a kinematic rigid body, on layer 9 under a level root.
GameObject* MakeWalker(GameObject* level)
{
    GameObject* go = GameObject::Create("Walker", &level->GetTransform());
    go->SetLayer(9);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.2f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter({0, 0.85f, 0});
    capsule->SetIsTrigger(true);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<TriggerProbe>();
    return go;
}

/// A trigger speck (a box 0.01 across) with a probe.
GameObject* MakeSpeck(const std::string& name, const Vector3& at)
{
    return MakeTrigger(name, at, {0.01f, 0.01f, 0.01f}, "Untagged");
}

TEST_F(PhysicsTest, ACapsuleChangedBetweenStepsIsFoundExactlyWhereItIs)
{
    struct Case
    {
        const char* name;
        std::function<void(GameObject& walker, GameObject& level)> change;
        Vector3 center; ///< where the capsule's centre is afterwards
        float radius;   ///< and its radius
        int layer;      ///< and the layer it is found on
    };
    const std::vector<Case> cases = {
        {"moved",
         [](GameObject& w, GameObject&) {
             w.GetTransform().SetPosition({5, 0, -3});
         },
         {5, 0.85f, -3},
         0.2f,
         9},
        {"turned onto its side",
         [](GameObject& w, GameObject&)
         { w.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3::Forward)); },
         {-0.85f, 0, 0},
         0.2f,
         9},
        {"its level moved",
         [](GameObject&, GameObject& l) {
             l.GetTransform().SetPosition({0, 0, 7});
         },
         {0, 0.85f, 7},
         0.2f,
         9},
        {"its level scaled",
         [](GameObject&, GameObject& l) {
             l.GetTransform().SetLocalScale({2, 2, 2});
         },
         {0, 1.7f, 0},
         0.4f,
         9},
        {"scaled itself and moved",
         [](GameObject& w, GameObject&)
         {
             w.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
             w.GetTransform().SetPosition({-4, 0, 2});
         },
         {-4, 0.425f, 2},
         0.1f,
         9},
        {"moved to another layer",
         [](GameObject& w, GameObject&)
         {
             w.SetLayer(10);
             w.GetTransform().SetPosition({1, 0, 1});
         },
         {1, 0.85f, 1},
         0.2f,
         10},
        {"disabled, moved and enabled",
         [](GameObject& w, GameObject&)
         {
             w.SetActive(false);
             w.GetTransform().SetPosition({8, 0, 8});
             w.SetActive(true);
         },
         {8, 0.85f, 8},
         0.2f,
         9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* level = GameObject::Create("Level");
        GameObject* walker = MakeWalker(level);
        Step(2);
        c.change(*walker, *level);
        // A ray cast before the step finds the surface where the capsule now is, on its layer only.
        RaycastHit hit;
        const Vector3 from = c.center + Vector3(0, 0, 10);
        ASSERT_TRUE(Physics::Raycast(from, Vec3::Back, 20, LayerMask::OfLayer(c.layer), hit));
        EXPECT_EQ(hit.collider, walker->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, 10 - c.radius, 5e-3f); // the library casts against a margin
        EXPECT_FALSE(Physics::Raycast(from, Vec3::Back, 20, LayerMask(~LayerMask::OfLayer(c.layer).value), hit));
        // The step's triggers: a speck just inside its surface is touched, one just outside is not.
        GameObject* inside = MakeSpeck("Inside", c.center + Vector3(0, 0, c.radius - 0.02f));
        GameObject* outside = MakeSpeck("Outside", c.center + Vector3(0, 0, c.radius + 0.03f));
        Step();
        EXPECT_EQ(Probe(inside).enters, std::vector<std::string>{"Walker/Untagged"});
        EXPECT_TRUE(Probe(outside).enters.empty());
        Object::Destroy(level);
        Object::Destroy(inside);
        Object::Destroy(outside);
        Step();
    }
}
TEST_F(PhysicsTest, AColliderThatOnlyChangesLayerIsPairedByItsNewLayer)
{
    // Layer 9 never meets layer 0, so the specks are found only once the walker's proxy has moved
    // to the tree of layer 10, although neither it nor anything else moved.
    Physics::IgnoreLayerCollision(9, 0, true);
    GameObject* level = GameObject::Create("Level");
    GameObject* walker = MakeWalker(level);
    GameObject* speck = MakeSpeck("Speck", {0, 0.85f, 0.1f});
    Step(3);
    EXPECT_TRUE(Probe(speck).enters.empty());
    walker->SetLayer(10);
    Step();
    EXPECT_EQ(Probe(speck).enters, std::vector<std::string>{"Walker/Untagged"});
    Physics::IgnoreLayerCollision(9, 0, false);
}
} // namespace
} // namespace engine::test
