#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{

TEST_F(PhysicsTest, DynamicBodiesFallOntoSolidGroundAndObeyTheirSwitches)
{
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

    auto makeBall = [](const std::string& name, float x)
    {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition({x, 5, 0});
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        return go->AddComponent<Rigidbody>();
    };
    Rigidbody* falling = makeBall("Falling", 0);
    Rigidbody* floating = makeBall("Floating", 3);
    floating->SetUseGravity(false);
    Rigidbody* held = makeBall("Held", -3);
    held->SetIsKinematic(true);

    Step(180);
    EXPECT_NEAR(falling->GetTransform().GetPosition().y, 1.0f, 0.1f) << "resting on the ground's top at 0.5";
    EXPECT_NEAR(floating->GetTransform().GetPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(held->GetTransform().GetPosition().y, 5.0f, 1e-4f);

    // A kinematic obstacle switched to dynamic falls (a free-fall trap); switching back holds it.
    held->SetIsKinematic(false);
    Step(20);
    const float y = held->GetTransform().GetPosition().y;
    EXPECT_LT(y, 4.5f);
    EXPECT_LT(held->GetVelocity().y, -1.0f);
    held->SetIsKinematic(true);
    Step(10);
    EXPECT_NEAR(held->GetTransform().GetPosition().y, y, 1e-4f);

    // Moving a dynamic body's transform from game code teleports it.
    falling->GetTransform().SetPosition({0, 8, 0});
    falling->SetVelocity({0, 0, 0});
    Step();
    EXPECT_GT(falling->GetTransform().GetPosition().y, 7.5f);
}

// A collider names the rigid body above it even while that body is switched off and has no
// simulated body; when the body goes, the collider must forget it (no dangling body for the next
// rebuild), and one body going leaves the colliders of another alone.
TEST_F(PhysicsTest, ABodyThatGoesIsForgottenByItsCollidersEvenIfItWasNeverSimulated)
{
    GameObject* idle = GameObject::Create("Idle");
    Rigidbody* switchedOff = idle->AddComponent<Rigidbody>();
    switchedOff->SetEnabled(false);
    auto* idleCollider = idle->AddComponent<SphereCollider>();
    GameObject* other = GameObject::Create("Other");
    other->GetTransform().SetPosition({0, 5, 0});
    other->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Rigidbody* falling = other->AddComponent<Rigidbody>();
    Step();

    Object::Destroy(switchedOff);
    Step();
    idleCollider->SetEnabled(false); // reads the body it names, if it still names one
    idleCollider->SetEnabled(true);
    Step(30);
    EXPECT_LT(falling->GetTransform().GetPosition().y, 4.9f) << "the other body still falls";
    EXPECT_EQ(idleCollider->AttachedRigidbody(), nullptr);
}

} // namespace engine::test
