/*
 * Drives the trigger callbacks from end to end: objects are placed or changed, Step() advances the
 * physics, and the names collected by TriggerProbe show which enters and exits arrived. The probes
 * keep their lists for as long as they live, so the expected counts are running totals and not
 * counts per step. Between them the tests cover when a contact starts and ends, which pairs count,
 * what handlers may do to the objects involved, and how layers filter pairs. Layer-ignore settings
 * outlive the engine, so a test that sets one puts it back before it ends.
 */
#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{
namespace
{
TriggerProbe& Probe(GameObject* go) { return *go->GetComponent<TriggerProbe>(); }
} // namespace

TEST_F(PhysicsTest, KinematicBodyEnteringTriggerRaisesOneEnterOnEachSideThenOneExit)
{
    GameObject* gate = MakeTrigger("Gate", {0, 1, 5}, {4, 2, 1}, "Gate");
    GameObject* hero = MakeCharacter("Hero", {0, 0, 0});
    int enteredAt = -1;
    // Each pass moves first and steps second, so the probe is read for the position just set. The
    // 60 passes cover 12 units, well past the gate, which bounds the loop if no enter ever comes.
    for (int frame = 0; frame < 60 && enteredAt < 0; ++frame)
    {
        hero->GetTransform().Translate({0, 0, 0.2f});
        Step();
        if (!Probe(hero).enters.empty())
        {
            enteredAt = frame;
        }
    }
    ASSERT_GE(enteredAt, 0) << "the body never entered the trigger";
    EXPECT_EQ(Probe(hero).enters, std::vector<std::string>{"Gate/Gate"});
    EXPECT_EQ(Probe(gate).enters, std::vector<std::string>{"Hero/Player"});
    // The body's front (z + 0.3) has just crossed the trigger's face at z = 4.5.
    EXPECT_NEAR(hero->GetTransform().GetPosition().z, 4.2f, 0.21f);

    hero->GetTransform().Translate({0, 0, 0.2f});
    Step();
    EXPECT_EQ(Probe(hero).enters.size(), 1u) << "no second enter while the contact lasts";
    EXPECT_EQ(Probe(gate).enters.size(), 1u);
    EXPECT_TRUE(Probe(hero).exits.empty());

    // The body leaves once its back, z - 0.3, passes the far face at 5.5, that is at z = 5.8.
    // Twenty moves carry it 4 units further, to beyond 8, so the exit falls well inside this loop.
    for (int frame = 0; frame < 20; ++frame)
    {
        hero->GetTransform().Translate({0, 0, 0.2f});
        Step();
    }
    EXPECT_EQ(Probe(hero).exits, std::vector<std::string>{"Gate"});
    EXPECT_EQ(Probe(gate).exits, std::vector<std::string>{"Hero"});
    EXPECT_EQ(Probe(hero).enters.size(), 1u);
}

TEST_F(PhysicsTest, PairsThatCannotTriggerStaySilent)
{
    struct Case
    {
        const char* what;
        bool trigger;
        bool rigidbody;
        float gap;
    };
    // A trigger pair needs a trigger on one side and a rigid body on at least one; each of the
    // first two rows drops one of these while the boxes overlap. The third has both but a gap of
    // 0.01, at which Bullet may already report contact points, so a mere contact point must not
    // count as touching.
    const Case cases[] = {
        {"trigger and solid, neither with a rigid body", true, false, -0.5f},
        {"two solid colliders with a rigid body", false, true, -0.5f},
        {"a trigger 0.01 away (contact points appear before touching)", true, true, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* a = GameObject::Create("A");
        auto* box = a->AddComponent<BoxCollider>();
        box->SetIsTrigger(c.trigger);
        a->AddComponent<TriggerProbe>();
        GameObject* b = GameObject::Create("B");
        b->GetTransform().SetPosition({1.0f + c.gap, 0, 0});
        b->AddComponent<BoxCollider>();
        if (c.rigidbody)
        {
            b->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        b->AddComponent<TriggerProbe>();
        Step(2);
        EXPECT_TRUE(Probe(a).enters.empty());
        EXPECT_TRUE(Probe(b).enters.empty());
        Object::Destroy(a);
        Object::Destroy(b);
        Step();
    }
}

TEST_F(PhysicsTest, DisablingTheTriggerInItsHandlerStopsFurtherEntersUntilReEnabled)
{
    // Two bodies reach the trigger in the same step; the first enter switches the trigger off,
    // as a one-shot obstacle does.
    GameObject* trap = MakeTrigger("Trap", {0, 1, 0}, {4, 2, 4}, "Obstacle");
    auto* trapBox = trap->GetComponent<BoxCollider>();
    // The handler switches the trigger off while the step is still delivering callbacks, so the
    // second body's enter, due in the same step, must be dropped.
    Probe(trap).onEnter = [trapBox](Collider&) { trapBox->SetEnabled(false); };
    MakeCharacter("A", {-1, 0, 0});
    MakeCharacter("B", {1, 0, 0});
    Step();
    EXPECT_EQ(Probe(trap).enters.size(), 1u);
    Step(3);
    EXPECT_EQ(Probe(trap).enters.size(), 1u);
    EXPECT_EQ(Probe(trap).exits.size(), 1u) << "the pair that was entered ends when the trigger goes off";

    // The handler goes first; left in place it would switch the trigger off again at the first new
    // enter. The total then grows from 1 to 1 + 2 = 3.
    Probe(trap).onEnter = nullptr;
    trapBox->SetEnabled(true);
    Step();
    EXPECT_EQ(Probe(trap).enters.size(), 3u) << "both bodies still inside enter again";
}

TEST_F(PhysicsTest, DestroyingOrDisablingObjectsInAHandlerIsSafe)
{
    enum class Act
    {
        GateDestroysWalker,
        GateDeactivatesWalker,
        WalkerDestroysItself,
        GateDestroysItself
    };
    const Act acts[] = {Act::GateDestroysWalker, Act::GateDeactivatesWalker, Act::WalkerDestroysItself,
                        Act::GateDestroysItself};
    for (Act act : acts)
    {
        SCOPED_TRACE(int(act));
        GameObject* gate = MakeTrigger("Destination", {0, 1, 0}, {4, 2, 4}, "Destination");
        std::vector<GameObject*> walkers;
        for (int i = 0; i < 5; ++i)
        {
            // The walkers stand at x = -1, -0.5, 0, 0.5 and 1, all inside the gate's -2 to 2, so
            // one step has five pairs to report while the handlers remove objects. Neighbours
            // overlap too, but both are solid and raise nothing.
            GameObject* w = MakeCharacter("W" + std::to_string(i), {float(i) * 0.5f - 1.0f, 0, 0});
            walkers.push_back(w);
            if (act == Act::WalkerDestroysItself)
            {
                Probe(w).onEnter = [w](Collider&) { Object::Destroy(w); };
            }
        }
        if (act == Act::GateDestroysWalker)
        {
            Probe(gate).onEnter = [](Collider& other) { Object::Destroy(&other.GetGameObject()); };
        }
        else if (act == Act::GateDeactivatesWalker)
        {
            Probe(gate).onEnter = [](Collider& other) { other.GetGameObject().SetActive(false); };
        }
        else if (act == Act::GateDestroysItself)
        {
            Probe(gate).onEnter = [gate](Collider&) { Object::Destroy(gate); };
        }
        // Later lines reach objects that may be gone through these references; the raw walker
        // pointers are followed only in the branch where the gate alone is destroyed.
        std::vector<Ref<GameObject>> all(walkers.begin(), walkers.end());
        all.emplace_back(gate);
        Ref<Component> gateProbe(gate->GetComponent<TriggerProbe>());
        Step();
        if (act == Act::GateDestroysItself)
        {
            std::size_t walkerEnters = 0;
            for (GameObject* w : walkers)
            {
                walkerEnters += Probe(w).enters.size();
            }
            // A walker's side of the very pair whose gate handler ran may still be told, depending
            // on which side is told first, so one enter is allowed but not two.
            EXPECT_LE(walkerEnters, 1u) << "nothing hears from a trigger destroyed in an earlier handler";
            EXPECT_EQ(m_world->ColliderCount(), 5u);
        }
        else
        {
            auto* probe = static_cast<TriggerProbe*>(gateProbe.Get());
            ASSERT_NE(probe, nullptr);
            EXPECT_GE(probe->enters.size(), 1u);
            EXPECT_LE(probe->enters.size(), 5u);
            // Only the gate is left: a deactivated walker's collider is not counted, though the
            // object still exists and is destroyed in the loop below.
            EXPECT_EQ(m_world->ColliderCount(), 1u);
        }
        Step(2);
        EXPECT_EQ(m_world->TouchingPairCount(), 0u);
        for (const Ref<GameObject>& go : all)
        {
            Object::Destroy(go.Get());
        }
        Step();
        EXPECT_EQ(m_world->ColliderCount(), 0u);
    }
}

TEST_F(PhysicsTest, DeactivatingAndReactivatingInsideATriggerEndsAndRestartsTheContact)
{
    GameObject* zone = MakeTrigger("Zone", {0, 1, 0}, {4, 2, 4}, "Untagged");
    GameObject* hero = MakeCharacter("Hero", {0, 0, 0});
    Step();
    ASSERT_EQ(Probe(zone).enters.size(), 1u);
    // The hero does not move; switching it off alone must end the contact, and switching it on
    // must start a fresh one, so both totals reach 2.
    hero->SetActive(false);
    Step();
    EXPECT_EQ(Probe(zone).exits, std::vector<std::string>{"Hero"});
    hero->SetActive(true);
    Step();
    EXPECT_EQ(Probe(zone).enters.size(), 2u);
    EXPECT_EQ(Probe(hero).enters.size(), 2u);
}

TEST_F(PhysicsTest, MovingAParentMovesItsChildCollider)
{
    GameObject* zone = MakeTrigger("Zone", {10, 1, 0}, {2, 2, 2}, "Untagged");
    GameObject* rig = GameObject::Create("Rig");
    GameObject* hero = MakeCharacter("Hero", {0, 0, 0});
    // The rig is at the origin, so taking the hero as a child does not shift it. Afterwards only
    // the rig is moved, and the child's collider must follow to x = 10.
    hero->GetTransform().SetParent(&rig->GetTransform());
    Step();
    EXPECT_TRUE(Probe(zone).enters.empty());
    rig->GetTransform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(Probe(zone).enters.size(), 1u);
}

TEST_F(PhysicsTest, TriggerCallbacksReachTheRigidBodyObjectAboveTheCollider)
{
    GameObject* zone = MakeTrigger("Zone", {0, 1, 0}, {2, 2, 2}, "Untagged");
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<TriggerProbe>();
    GameObject* part = GameObject::Create("Part", &body->GetTransform());
    part->AddComponent<SphereCollider>()->SetRadius(0.5f);
    part->AddComponent<TriggerProbe>();
    Step();
    // The zone is told of Part, which owns the collider, and not of Body. On the other side Part
    // and Body each get the callback once, Body because its rigid body is the one the collider is
    // attached to.
    EXPECT_EQ(Probe(zone).enters, std::vector<std::string>{"Part/Untagged"});
    EXPECT_EQ(Probe(part).enters.size(), 1u);
    EXPECT_EQ(Probe(body).enters.size(), 1u);
    EXPECT_EQ(part->GetComponent<Collider>()->AttachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, IgnoredLayersRaiseNoTriggers)
{
    GameObject* zone = MakeTrigger("Zone", {0, 1, 0}, {2, 2, 2}, "Untagged");
    zone->SetLayer(8);
    GameObject* hero = MakeCharacter("Hero", {5, 0, 0});
    hero->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9, true);
    hero->GetTransform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(Probe(zone).enters.empty());
    // Clearing the flag must start the contact on its own: the hero has been inside since the
    // ignored steps and is not moved again.
    Physics::IgnoreLayerCollision(8, 9, false);
    Step();
    EXPECT_EQ(Probe(zone).enters.size(), 1u);
}

TEST_F(PhysicsTest, ChangingShapeOrTriggerFlagAppliesAtTheNextStep)
{
    GameObject* zone = MakeTrigger("Zone", {0, 1, 0}, {1, 1, 1}, "Untagged");
    GameObject* hero = MakeCharacter("Hero", {3, 0, 0});
    Step();
    EXPECT_TRUE(Probe(zone).enters.empty());
    // The hero stands at x = 3. A half width of 0.5 misses it and one of 4 reaches it; once the
    // trigger flag is cleared both are solid, which ends the pair with an exit.
    zone->GetComponent<BoxCollider>()->SetSize({8, 2, 8});
    Step();
    EXPECT_EQ(Probe(zone).enters.size(), 1u);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(false);
    Step();
    EXPECT_EQ(Probe(zone).exits.size(), 1u);
    (void)hero;
}

TEST_F(PhysicsTest, CollidersEnabledBeforeInstallAreAdopted)
{
    // The fixture's SetUp has already installed a world, so its engine goes first and a new one is
    // made on the same data folder. The colliders are created before Install, which must pick them
    // up at once: the count is checked before any step.
    m_engine.reset();
    EngineSettings settings;
    settings.dataFolder = m_dir.string();
    m_engine = std::make_unique<Engine>(settings);
    GameObject* zone = MakeTrigger("Zone", {0, 1, 0}, {2, 2, 2}, "Untagged");
    MakeCharacter("Hero", {0, 0, 0});
    m_world = &PhysicsWorld::Install(*m_engine);
    EXPECT_EQ(m_world->ColliderCount(), 2u);
    Step();
    EXPECT_EQ(Probe(zone).enters.size(), 1u);
}

} // namespace engine::test

namespace engine::test
{
TEST_F(PhysicsTest, PrimitiveAndMeshTriggersStartAndEndContactsWhereTheShapesTouch)
{
    enum class Body
    {
        Sphere, ///< radius 0.4 at y = 1
        Capsule ///< radius 0.3, height 1.6, upright, centre y = 1
    };
    enum class Trigger
    {
        Sphere,    ///< radius 1
        Box,       ///< 3 × 2 × 1
        TurnedBox, ///< the same box turned 30° about y
        Capsule,   ///< radius 0.5, height 3, along x
        Mesh       ///< a 4 × 2 upright quad across the walk
    };
    struct Case
    {
        const char* what;
        Body body;
        Trigger trigger;
        float enterZ;          ///< where the body centre first touches, walking +z towards the trigger at z = 10
        int lateExitSteps = 0; ///< steps the exit may come late
    };
    // The entry position is 10 minus the reach of both shapes along z: 10 - 1 - 0.4 = 8.6 for two
    // spheres, 10 - 0.5 - 0.3 = 9.2 for capsule into box. The turned box's face slants by 30
    // degrees, so the 0.5 + 0.4 = 0.9 across it stretches to 0.9 / cos 30° = 1.039 along z, giving
    // 8.96.
    const Case cases[] = {
        {"sphere into sphere", Body::Sphere, Trigger::Sphere, 8.6f},
        {"capsule into sphere", Body::Capsule, Trigger::Sphere, 8.7f},
        {"sphere into box", Body::Sphere, Trigger::Box, 9.1f},
        {"capsule into box", Body::Capsule, Trigger::Box, 9.2f},
        {"sphere into turned box", Body::Sphere, Trigger::TurnedBox, 8.96f},
        {"sphere into capsule", Body::Sphere, Trigger::Capsule, 9.1f},
        {"capsule into capsule", Body::Capsule, Trigger::Capsule, 9.2f},
        // Bullet's narrow phase for meshes keeps a contact point from the far side of the thin quad
        // for a step after the sphere has left it.
        {"sphere into mesh", Body::Sphere, Trigger::Mesh, 9.6f, 1},
    };
    constexpr float kStep = 0.25f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* trigger = GameObject::Create("T");
        trigger->SetTag("Gate");
        trigger->GetTransform().SetPosition({0, 1, 10});
        Collider* tc = nullptr;
        switch (c.trigger)
        {
        case Trigger::Sphere:
            tc = trigger->AddComponent<SphereCollider>();
            static_cast<SphereCollider*>(tc)->SetRadius(1.0f);
            break;
        case Trigger::TurnedBox:
            trigger->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0)));
            [[fallthrough]];
        case Trigger::Box:
            tc = trigger->AddComponent<BoxCollider>();
            static_cast<BoxCollider*>(tc)->SetSize({3, 2, 1});
            break;
        case Trigger::Capsule:
        {
            auto* cap = trigger->AddComponent<CapsuleCollider>();
            cap->SetRadius(0.5f);
            cap->SetHeight(3.0f);
            cap->SetDirection(0);
            tc = cap;
            break;
        }
        case Trigger::Mesh:
        {
            auto* mc = trigger->AddComponent<MeshCollider>();
            const std::vector<Vector3> quad = {{-2, -1, 0}, {-2, 1, 0}, {2, -1, 0}, {2, 1, 0}};
            ASSERT_TRUE(mc->SetMesh(quad, std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
            tc = mc;
            break;
        }
        }
        tc->SetIsTrigger(true);
        trigger->AddComponent<TriggerProbe>();

        GameObject* walker = GameObject::Create("Walker");
        walker->SetTag("Player");
        walker->GetTransform().SetPosition({0, 1, 5});
        if (c.body == Body::Sphere)
        {
            walker->AddComponent<SphereCollider>()->SetRadius(0.4f);
        }
        else
        {
            auto* cap = walker->AddComponent<CapsuleCollider>();
            cap->SetRadius(0.3f);
            cap->SetHeight(1.6f);
        }
        walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
        walker->AddComponent<TriggerProbe>();

        float enteredAt = -1.0f, exitedAt = -1.0f;
        for (int i = 1; i <= 40; ++i)
        {
            // z is computed afresh from i instead of being added up, and these multiples of 0.25
            // are exact in floating point, so no error builds up over the walk.
            const float z = 5.0f + kStep * float(i);
            walker->GetTransform().SetPosition({0, 1, z});
            Step();
            if (enteredAt < 0 && !Probe(walker).enters.empty())
            {
                enteredAt = z;
            }
            if (exitedAt < 0 && !Probe(walker).exits.empty())
            {
                exitedAt = z;
            }
            if (i == 20)
            {
                for (int rest = 0; rest < 5; ++rest)
                {
                    Step(); // standing still inside: the contact lasts
                }
                EXPECT_TRUE(Probe(walker).exits.empty()) << "no exit while resting inside";
            }
        }
        // The enter must come on the first step at or past enterZ. For 8.6 that is 8.75, inside
        // the window from 8.6 up to 8.85. The exit mirrors this about z = 10: past 11.4, so at
        // 11.5, with one more step allowed for the mesh.
        EXPECT_GE(enteredAt, c.enterZ);
        EXPECT_LT(enteredAt, c.enterZ + kStep);
        EXPECT_GT(exitedAt, 20.0f - c.enterZ) << "the shapes are symmetric about the trigger's centre";
        EXPECT_LE(exitedAt, 20.0f - c.enterZ + kStep * float(1 + c.lateExitSteps));
        EXPECT_EQ(Probe(walker).enters, std::vector<std::string>{"T/Gate"});
        EXPECT_EQ(Probe(walker).exits, std::vector<std::string>{"T"});
        EXPECT_EQ(Probe(trigger).enters, std::vector<std::string>{"Walker/Player"});
        EXPECT_EQ(Probe(trigger).exits, std::vector<std::string>{"Walker"});
        Object::Destroy(walker);
        Object::Destroy(trigger);
        Step();
    }
}
} // namespace engine::test

namespace engine::test
{
namespace
{
/// A crowd member as the game builds one: a trigger capsule on a kinematic body.
GameObject* MakeTouchBody(const std::string& name, const Vector3& at, int layer)
{
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.6f);
    capsule->SetCenter({0, 0.8f, 0});
    capsule->SetIsTrigger(true);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<TriggerProbe>();
    return go;
}
} // namespace

TEST_F(PhysicsTest, ACrowdMeetsExactlyTheLayersTheSettingsLetItMeet)
{
    // Twelve crowd members on layer 8, 0.5 apart so that neighbours overlap, walking on a ground
    // box (layer 10), with a trigger zone (layer 9) around the first four.
    struct Case
    {
        const char* what;
        bool crowdIgnoresItself;
        bool crowdIgnoresZone;
        std::size_t zoneEnters;
        std::size_t firstEnters;  ///< enters the first member gets (the zone, its neighbour)
        std::size_t secondEnters; ///< enters the second member gets (the zone, both neighbours)
    };
    // Capsules 0.6 wide standing 0.5 apart overlap their direct neighbours but not the next ones,
    // 1.0 away. The zone spans x = -6.6 to -4.4, which takes in members 0 to 3 at -6 to -4.5;
    // member 4 at -4 begins at -4.3, just outside. So the second member gets the zone and two
    // neighbours, 3 enters, when the crowd meets itself.
    const Case cases[] = {
        {"crowd ignores itself", true, false, 4, 1, 1},
        {"crowd meets itself", false, false, 4, 2, 3},
        {"crowd ignores itself and the zone", true, true, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Physics::IgnoreLayerCollision(8, 8, c.crowdIgnoresItself);
        Physics::IgnoreLayerCollision(8, 9, c.crowdIgnoresZone);
        // The members' feet rest on the ground's top at y = 0, and a trigger on a rigid body can
        // pair with a solid box, so this keeps the ground out of the counts.
        Physics::IgnoreLayerCollision(8, 10, true);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(10);
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        GameObject* zone = MakeTrigger("Zone", {-5.5f, 1, 0}, {2.2f, 2, 2}, "Untagged");
        zone->SetLayer(9);
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 12; ++i)
        {
            crowd.push_back(MakeTouchBody("C" + std::to_string(i), {-6.0f + 0.5f * float(i), 0, 0}, 8));
        }
        Step();
        for (int frame = 0; frame < 3; ++frame) // walking together: the contacts last
        {
            for (GameObject* go : crowd)
            {
                go->GetTransform().Translate({0, 0, 0.01f});
            }
            Step();
        }
        EXPECT_EQ(Probe(zone).enters.size(), c.zoneEnters);
        EXPECT_EQ(Probe(crowd[0]).enters.size(), c.firstEnters);
        EXPECT_EQ(Probe(crowd[1]).enters.size(), c.secondEnters);
        EXPECT_TRUE(Probe(zone).exits.empty());
        for (GameObject* go : crowd)
        {
            Object::Destroy(go);
        }
        Object::Destroy(zone);
        Object::Destroy(ground);
        Step();
    }
    // The settings outlive the engine: leave them as found.
    Physics::IgnoreLayerCollision(8, 8, false);
    Physics::IgnoreLayerCollision(8, 9, false);
    Physics::IgnoreLayerCollision(8, 10, false);
}

TEST_F(PhysicsTest, AnObjectMovedToAnotherLayerPairsByItsNewLayer)
{
    Physics::IgnoreLayerCollision(8, 8, true);
    Physics::IgnoreLayerCollision(8, 9, false);
    GameObject* a = MakeTouchBody("A", {0, 0, 0}, 8);
    GameObject* b = MakeTouchBody("B", {0.4f, 0, 0}, 8);
    Step(3);
    EXPECT_TRUE(Probe(a).enters.empty()) << "a layer that ignores itself";
    // B already overlaps A, 0.4 apart against radii adding to 0.6, and the nudge to 0.41 does not
    // alter that. What lets the pair enter now is the new layer.
    b->SetLayer(9);
    b->GetTransform().Translate({0.01f, 0, 0});
    Step();
    EXPECT_EQ(Probe(a).enters, std::vector<std::string>{"B/Untagged"});
    EXPECT_EQ(Probe(b).enters, std::vector<std::string>{"A/Untagged"});
    Physics::IgnoreLayerCollision(8, 8, false);
}

} // namespace engine::test
