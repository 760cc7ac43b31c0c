// The moving obstacles: each move and rotation pattern sampled at known times, the trigger kinds
// (the fall, a chance of 0, disabling mid-motion), and an arm sweeping across a standing crowd.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/DynamicObstacle.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/QAV_TransformManipulator.h"
#include "game/effects/KnockOutPuff.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
std::unique_ptr<GameHarness> Bare()
{
    HarnessOptions o;
    o.boot = false;
    return std::make_unique<GameHarness>(o);
}

/// An obstacle like a level's, with `motion`, at the origin.
QAV_TransformManipulator* Obstacle(const TransformManipulatorSettings& motion, Vector3 at = Vector3(0.0f))
{
    GameObject* go = GameObject::Create("Obstacle");
    go->SetTag("Obstacle");
    go->GetTransform().SetLocalPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    LevelAssets::AddMotion(*go, motion);
    return go->GetComponent<QAV_TransformManipulator>();
}

/// A character-like body: a trigger capsule on a kinematic body, with a character controller.
GameObject* Walker(Vector3 at)
{
    GameObject* go = GameObject::Create("Walker");
    go->GetTransform().SetPosition(at);
    go->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<CharacterController>();
    return go;
}

/// Steps the game to `seconds` after the obstacle was made (frames of 1/60 s).
void StepTo(GameHarness& game, int& frame, float seconds)
{
    const int target = static_cast<int>(std::lround(seconds * 60.0f));
    game.Step(target - frame);
    frame = target;
}

float AngleBetween(Quaternion a, Quaternion b)
{
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

TransformManipulatorSettings Moving(MoveType type, MoveAmount amount, Speed speed, OnAxis axis)
{
    TransformManipulatorSettings s;
    s._type = ManipulationType::Move;
    s._moveType = type;
    s._moveAmt = amount;
    s._speed = speed;
    s._axis = axis;
    return s;
}

TransformManipulatorSettings Turning(RotateType type, float angle, Speed speed)
{
    TransformManipulatorSettings s;
    s._type = ManipulationType::Rotate;
    s._rotType = type;
    s._rotAngle = angle;
    s._speed = speed;
    s._axis = OnAxis::Y;
    return s;
}

struct Sample
{
    float seconds;
    float value; ///< offset along the axis, or degrees about y
};
} // namespace

TEST(Manipulator, MovePatternsFollowTheirTimings)
{
    struct Case
    {
        const char* name;
        TransformManipulatorSettings motion;
        Vector3 axis;
        std::vector<Sample> samples;
    };
    TransformManipulatorSettings delayed = Moving(MoveType::Normal, MoveAmount::Small, Speed::Fast, OnAxis::X);
    delayed._startDelay = 1.0f;
    TransformManipulatorSettings custom = Moving(MoveType::Normal, MoveAmount::Custom, Speed::Fast, OnAxis::Y);
    custom._customMoveAmount = 5.0f;
    TransformManipulatorSettings once = Moving(MoveType::Once, MoveAmount::Small, Speed::Medium, OnAxis::Z);
    TransformManipulatorSettings steps = Moving(MoveType::Step, MoveAmount::Small, Speed::Medium, OnAxis::X);
    steps._moveStepCount = 3;
    steps._stepTime = 0.5f;
    steps._stepWait = 0.5f;
    const std::vector<Case> cases = {
        // 12 toward −x in 0.75 s, back in 0.75 s, and again.
        {"normal NX medium fast",
         Moving(MoveType::Normal, MoveAmount::Medium, Speed::Fast, OnAxis::NX),
         {-1, 0, 0},
         {{0.375f, 6.0f}, {0.75f, 12.0f}, {1.125f, 6.0f}, {1.5f, 0.0f}, {1.875f, 6.0f}, {2.25f, 12.0f}}},
        // Eased in and out over 3 s: half way at half time.
        {"sin X small low",
         Moving(MoveType::Sin, MoveAmount::Small, Speed::Low, OnAxis::X),
         {1, 0, 0},
         {{0.75f, 7.0f * (1.0f - std::cos(glm::pi<float>() * 0.25f)) * 0.5f},
          {1.5f, 3.5f},
          {3.0f, 7.0f},
          {4.5f, 3.5f},
          {6.0f, 0.0f}}},
        // Out fast (exponential), back slow (linear).
        {"sudden-in slow-back Z large medium",
         Moving(MoveType::SuddenInSlowBack, MoveAmount::Large, Speed::Medium, OnAxis::Z),
         {0, 0, 1},
         {{0.75f, 17.0f * (1.0f - std::pow(2.0f, -5.0f))}, {1.5f, 17.0f}, {2.25f, 8.5f}, {3.0f, 0.0f}}},
        {"start delay", delayed, {1, 0, 0}, {{0.95f, 0.0f}, {1.375f, 3.5f}, {1.75f, 7.0f}}},
        {"custom amount", custom, {0, 1, 0}, {{0.75f, 5.0f}, {1.5f, 0.0f}}},
        {"once stays at the far end", once, {0, 0, 1}, {{0.75f, 3.5f}, {1.5f, 7.0f}, {4.0f, 7.0f}}},
        // Three steps of 1.75 out, three back, then out again from the start.
        {"step small three steps",
         steps,
         {1, 0, 0},
         {{0.5f, 1.75f},
          {0.95f, 1.75f},
          {1.5f, 3.5f},
          {2.5f, 5.25f},
          {3.5f, 3.5f},
          {4.5f, 1.75f},
          {5.5f, 0.0f},
          {6.5f, 1.75f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto game = Bare();
        const Vector3 origin{2.0f, 0.75f, -3.0f};
        QAV_TransformManipulator* m = Obstacle(c.motion, origin);
        int frame = 0;
        for (const Sample& s : c.samples)
        {
            StepTo(*game, frame, s.seconds);
            const Vector3 offset = m->GetTransform().GetLocalPosition() - origin;
            // Two frames of the fastest motion here (16 units a second).
            EXPECT_NEAR(glm::dot(offset, c.axis), s.value, 0.55f) << "at " << s.seconds << " s";
            EXPECT_NEAR(glm::length(offset - c.axis * glm::dot(offset, c.axis)), 0.0f, 1e-4f);
        }
    }
}

TEST(Manipulator, RotationPatternsFollowTheirTimings)
{
    struct Case
    {
        const char* name;
        TransformManipulatorSettings motion;
        std::vector<Sample> samples;
    };
    TransformManipulatorSettings steps = Turning(RotateType::Step, 90.0f, Speed::Low);
    steps._stepTime = 0.5f;
    steps._stepWait = 0.5f;
    TransformManipulatorSettings random = Turning(RotateType::RandomSpeed, 0.0f, Speed::Medium);
    random.minRot = 30.0f;
    random.maxRot = 30.0f;
    TransformManipulatorSettings backwards = Turning(RotateType::Normal, -45.0f, Speed::Fast);
    const std::vector<Case> cases = {
        {"normal spins on",
         Turning(RotateType::Normal, 90.0f, Speed::Low),
         {{1.5f, 45.0f}, {3.0f, 90.0f}, {4.5f, 135.0f}, {6.0f, 180.0f}}},
        // 3 s to swing 90, a 0.2 s pause, 3 s back, a 0.2 s pause, and out again.
        {"half and back",
         Turning(RotateType::HalfAndBack, 90.0f, Speed::Low),
         {{3.0f, 90.0f}, {3.15f, 90.0f}, {4.7f, 45.0f}, {6.2f, 0.0f}, {6.35f, 0.0f}, {7.9f, 45.0f}}},
        // Turn in 0.5 s, hold 0.5 s, turn again.
        {"step", steps, {{0.5f, 90.0f}, {0.95f, 90.0f}, {1.25f, 135.0f}, {1.5f, 180.0f}, {1.95f, 180.0f}}},
        {"once", Turning(RotateType::Once, 90.0f, Speed::Fast), {{0.375f, 45.0f}, {0.75f, 90.0f}, {3.0f, 90.0f}}},
        {"random angle between equal bounds", random, {{1.5f, 30.0f}, {3.0f, 60.0f}}},
        {"negative angle turns the other way", backwards, {{0.75f, -45.0f}, {1.5f, -90.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto game = Bare();
        QAV_TransformManipulator* m = Obstacle(c.motion, {0.0f, 0.75f, 5.0f});
        int frame = 0;
        for (const Sample& s : c.samples)
        {
            StepTo(*game, frame, s.seconds);
            const Quaternion expected = AngleAxis(s.value, {0, 1, 0});
            // Two frames of the fastest turn here (180 degrees a second).
            EXPECT_LT(AngleBetween(m->GetTransform().GetLocalRotation(), expected), 6.5f) << "at " << s.seconds << " s";
        }
    }
}

TEST(Manipulator, FreeFallStartsWhenTheCrowdEntersItsTriggerBox)
{
    auto game = Bare();
    TransformManipulatorSettings fall;
    fall._type = ManipulationType::OnTriggerFreeFall;
    QAV_TransformManipulator* m = Obstacle(fall, {0.0f, 4.0f, 10.0f});
    ASSERT_TRUE(m->rb);
    ASSERT_TRUE(m->_TriggerCollider);
    game->Step(30);
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().y, 4.0f);
    Walker({0.0f, 0.0f, 10.0f + 2.5f}); // inside the start box (2 beyond the block), outside the block
    game->Step(60);
    EXPECT_TRUE(m->_isTriggerred);
    EXPECT_FALSE(m->_TriggerCollider->IsEnabled());
    EXPECT_LT(m->GetTransform().GetPosition().y, 2.0f);
    // It lands on the ground, resting on its base (a 1-unit box: 0.5 up), and stays there.
    game->Step(120);
    EXPECT_FALSE(m->IsFalling());
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().y, 0.5f);
    EXPECT_TRUE(m->rb->IsKinematic());
    game->Step(60);
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().y, 0.5f);

    // Disabling puts it back, body and trigger as they were.
    m->GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().y, 4.0f);
    EXPECT_TRUE(m->_TriggerCollider->IsEnabled());
    EXPECT_FALSE(m->_isTriggerred);
    EXPECT_TRUE(m->rb->IsKinematic());
    EXPECT_FALSE(m->rb->GetUseGravity());
}

TEST(Manipulator, ChanceZeroSwitchesTheTriggerOffAndNothingMoves)
{
    auto game = Bare();
    TransformManipulatorSettings move = Moving(MoveType::Normal, MoveAmount::Small, Speed::Fast, OnAxis::X);
    move._type = ManipulationType::OnTriggerMove;
    move._onTriggerChance = 0;
    QAV_TransformManipulator* m = Obstacle(move, {0.0f, 0.75f, 0.0f});
    Walker({0.0f, 0.0f, 2.0f});
    game->Step(60);
    EXPECT_FALSE(m->_TriggerCollider->IsEnabled());
    EXPECT_FALSE(m->_isTriggerred);
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().x, 0.0f);
}

TEST(Manipulator, DisablingMidMotionRestoresTheStartPoseAndBeginsAgain)
{
    auto game = Bare();
    TransformManipulatorSettings move = Moving(MoveType::Normal, MoveAmount::Small, Speed::Low, OnAxis::X);
    move._type = ManipulationType::OnTriggerMove;
    TransformManipulatorSettings turn = Turning(RotateType::Normal, 90.0f, Speed::Low);
    QAV_TransformManipulator* m = Obstacle(move, {0.0f, 0.75f, 0.0f});
    QAV_TransformManipulator* r = Obstacle(turn, {5.0f, 0.75f, 0.0f});
    GameObject* walker = Walker({0.0f, 0.0f, 2.0f});
    game->Step(90);
    EXPECT_TRUE(m->_isTriggerred);
    EXPECT_GT(m->GetTransform().GetPosition().x, 1.0f);
    walker->SetActive(false);
    for (QAV_TransformManipulator* x : {m, r})
    {
        x->GetGameObject().SetActive(false);
    }
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().x, 0.0f);
    EXPECT_TRUE(m->_TriggerCollider->IsEnabled());
    EXPECT_LT(AngleBetween(r->GetTransform().GetLocalRotation(), Quaternion(1, 0, 0, 0)), 0.01f);
    game->Step(60); // a tween left running would move them while they are away
    EXPECT_FLOAT_EQ(m->GetTransform().GetPosition().x, 0.0f);
    r->GetGameObject().SetActive(true);
    game->Step(90); // the spin begins again from the start: 45 degrees after 1.5 s
    EXPECT_LT(AngleBetween(r->GetTransform().GetLocalRotation(), AngleAxis(45.0f, {0, 1, 0})), 6.5f);
}

TEST(Manipulator, ASweepingArmKnocksOutTheCharactersItPasses)
{
    HarnessOptions o;
    o.boot = false;
    GameHarness game(o);
    play_test::AddStraightLevel(1, {});
    game.Runtime().Boot();
    ASSERT_TRUE(game.BootToMainLevel());
    PathManager* pm = PathManager::Instance();
    ASSERT_EQ(pm->CrowdCount(), 6);
    int hits = 0;
    auto sub = PathManager::onCharacterHitObstacle.Subscribe([&](Vector3) { ++hits; });
    game.Step(10);
    EXPECT_EQ(hits, 0);

    // An arm across the start platform, sliding from one side to the other: nobody walks into it.
    GameObject* holder = GameObject::Create("Level");
    GameObject* arm =
        LevelAssets::AddObstacle(holder->GetTransform(), false, {-7.0f, 0.75f, 0.0f}, {0.6f, 1.5f, 9.0f}, 0.0f);
    LevelAssets::AddMotion(*arm, Moving(MoveType::Normal, MoveAmount::Large, Speed::Medium, OnAxis::X));
    ASSERT_TRUE(game.StepUntil([&] { return hits >= 1; }, 100));
    game.Step();
    int puffs = 0; // a puff where the first was knocked out
    for (KnockOutPuff* p : FindObjectsOfType<KnockOutPuff>(true))
    {
        puffs += p->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_GE(puffs, 1);
    game.Step(100);
    EXPECT_EQ(hits, 6);
    EXPECT_EQ(pm->AliveCount(), 0);
    PathManager::onCharacterHitObstacle.Unsubscribe(sub);
}

TEST(DynamicObstacle, ItsHeightFollowsThePlayersAboveItsParentAndNeverFlattens)
{
    auto game = play_test::BootStraightLevel();
    GameManager* gm = GameManager::Instance();
    gm->StartGame();
    ASSERT_TRUE(gm->LocalPlayer);
    GameObject* holder = GameObject::Create("Level");
    holder->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    GameObject* o = LevelAssets::AddObstacle(holder->GetTransform(), false, {0, 0.75f, 30}, {2, 1, 1}, 0.0f);
    o->AddComponent<DynamicObstacle>();
    struct Case
    {
        float playerY, scaleY;
    };
    // At or below the parent's ground the height stays as it was; above it, it is the player's height there.
    const Case cases[] = {{0.0f, 1.0f}, {3.5f, 2.5f}, {1.0f, 2.5f}, {2.0f, 1.0f}};
    for (const Case& c : cases)
    {
        gm->LocalPlayer->GetTransform().SetPosition({0.0f, c.playerY, 0.0f});
        o->GetComponent<DynamicObstacle>()->Update();
        EXPECT_FLOAT_EQ(o->GetTransform().GetLocalScale().y, c.scaleY) << c.playerY;
        EXPECT_FLOAT_EQ(o->GetTransform().GetLocalScale().x, 1.0f);
    }
}
