// The pieces of a level on a booted game: a gate's sign and its single passage, the rocket's
// counter and climb, the camera rig that trails the crowd and glides to the rocket, and the model
// a reused character keeps.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/crowd/CameraFollow.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterModel.h"
#include "game/crowd/FinalDestination.h"
#include "game/crowd/Gate.h"
#include "game/crowd/PathManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

// Each test here boots a fresh straight level, takes the live component from the scene or from
// PathManager, calls it or places bodies directly, and checks what it shows or where it stands.
// Motion and trigger contacts advance only through Step, at 60 frames to the second, so a step
// count is also a duration. Events and the camera target are static and shared by the whole
// program, so a test that subscribes also unsubscribes.
TEST(GatePiece, SignsAndColoursByType)
{
    auto game = play_test::BootStraightLevel({{GateType::Multiplication, 2, 0, 15}});
    Gate* gate = FindObjectOfType<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_MsgText->GetText(), "X2");
    const UIUXData& colours = GameManager::Instance()->m_UIUXData;
    EXPECT_EQ(gate->VisualMR->GetMaterial().GetColor(), colours.MultiplicationColor);
    gate->Init(GateType::Division, 3);
    // The two bytes are the UTF-8 division sign. The literal is split because a hex escape takes
    // every hex digit after it, so a 3 in the same literal would become part of the second escape.
    EXPECT_EQ(gate->m_MsgText->GetText(), "\xC3\xB7"
                                          "3");
    gate->Init(GateType::Subtraction, 5);
    EXPECT_EQ(gate->m_MsgText->GetText(), "-5");
    EXPECT_EQ(gate->VisualMR->GetMaterial().GetColor(), colours.SubtractionColor);
    gate->Init(static_cast<GateType>(0), 7); // no such type: the number alone, the colour kept
    EXPECT_EQ(gate->m_MsgText->GetText(), "7");
    EXPECT_EQ(gate->VisualMR->GetMaterial().GetColor(), colours.SubtractionColor);
}

TEST(GatePiece, TwoBodiesInOneFrameMakeOnePassageAndAReEnabledGatePassesAgain)
{
    auto game = play_test::BootStraightLevel({{GateType::Addition, 4, 0, 15}});
    Gate* gate = FindObjectOfType<Gate>();
    int passages = 0;
    auto sub = Gate::onGateEntered.Subscribe([&](GateType, int, Vector3) { ++passages; });
    // Both bodies stand at the gate's z of 15, half a unit apart, so they touch it in the same
    // frame and only one may count.
    GameObject* a = play_test::Walker({0, 0, 15});
    GameObject* b = play_test::Walker({0.5f, 0, 15});
    game->Step(2);
    EXPECT_EQ(passages, 1);
    Object::Destroy(a);
    Object::Destroy(b);
    // The old bodies are gone before the gate is switched back on, which leaves the third walker
    // as the only possible cause of a second passage.
    game->Step(1);
    gate->GetGameObject().SetActive(false);
    gate->GetGameObject().SetActive(true);
    EXPECT_FALSE(gate->m_entered);
    play_test::Walker({0, 0, 15});
    game->Step(2);
    // The counter runs on from the first part: one passage for the pair, one for the new walker.
    EXPECT_EQ(passages, 2);
    // The handler holds a reference to the local counter, so it must not outlive this test.
    Gate::onGateEntered.Unsubscribe(sub);
}

TEST(DestinationPiece, TheCounterShowsArrivalsAndCapacityAndTheLaunchClimbsFromWhereItIs)
{
    auto game = play_test::BootStraightLevel();
    FinalDestination* rocket = PathManager::Instance()->m_destScript.Get();
    ASSERT_NE(rocket, nullptr);
    rocket->Init(10);
    for (int i = 0; i < 4; ++i)
    {
        rocket->pm_onCharacterReached(Vector3(0.0f));
    }
    EXPECT_EQ(rocket->CapacityText->GetText(), "4/10");
    // Init starts a new count as well as a new capacity: the four arrivals are dropped and 4/10
    // becomes 0/12.
    rocket->Init(12);
    EXPECT_EQ(rocket->CapacityText->GetText(), "0/12");
    const float y0 = rocket->GetTransform().GetPosition().y;
    rocket->Launch();
    game->Step(150); // 2.5 s of the 5 s climb (ease-in: less than half the height)
    const float y1 = rocket->GetTransform().GetPosition().y;
    EXPECT_GT(y1, y0);
    EXPECT_LT(y1, y0 + 25.0f);
    rocket->Launch(); // a second climb of 50 from wherever the first has got to
    game->Step(60 * 6);
    // The end height is measured from y1, so the unfinished half of the first climb adds nothing.
    // The 360 frames are 6 s, one more than a climb takes.
    EXPECT_NEAR(rocket->GetTransform().GetPosition().y, y1 + 50.0f, 0.01f);
}

TEST(CameraPiece, TheRigWaitsUntilTheLeaderIsTwentyAheadThenTrailsAndGlidesToTheRocketOnTheFirstArrival)
{
    auto game = play_test::BootStraightLevel();
    CameraFollow* rig = FindObjectOfType<CameraFollow>();
    ASSERT_NE(rig, nullptr);
    const Vector3 start = rig->GetTransform().GetPosition();
    EXPECT_EQ(start, rig->defCamPos);
    GameObject* leader = GameObject::Create("Leader");
    CameraFollow::target() = leader;
    leader->GetTransform().SetPosition({0, 0, start.z + 19.0f});
    game->Step(30);
    EXPECT_EQ(rig->GetTransform().GetPosition(), start); // not 20 ahead yet
    leader->GetTransform().SetPosition({0, 0, start.z + 30.0f});
    game->Step(120);
    // The leader is at start.z + 30, and 30 - 20 leaves the rig 10 ahead of its start. The
    // tolerance allows for a rig still closing in after 2 s.
    EXPECT_NEAR(rig->GetTransform().GetPosition().z, start.z + 10.0f, 0.2f); // trails at 20
    EXPECT_EQ(rig->GetTransform().GetPosition().y, start.y);
    PathManager::onCharacterReachedDestination.Raise(Vector3(0.0f));
    // The target is cleared inside Raise itself, before any frame runs, so the leader still
    // standing in the scene no longer pulls the rig.
    EXPECT_FALSE(CameraFollow::target());
    game->Step(130);
    const Vector3 rocket = CameraFollow::finalDestination()->GetTransform().GetPosition();
    EXPECT_NEAR(rig->GetTransform().GetPosition().z, rocket.z - 20.0f, 0.01f);
    EXPECT_NEAR(rig->GetTransform().GetPosition().x, rocket.x, 0.01f);
}

TEST(CharacterPiece, AReusedCharacterKeepsItsModelAndStartsIdle)
{
    auto game = play_test::BootStraightLevel();
    CharacterController* cc = PathManager::Instance()->charactersList.front().Get();
    CharacterModel* model = cc->m_modelController.Get();
    ASSERT_NE(model, nullptr);
    // Leaves one character, so the next deletion is certain to be the last return to the pool.
    PathManager::Instance()->DeleteCharacters(PathManager::Instance()->CrowdCount() - 1);
    // Taken before the deletion, while the list still holds the character. The reference stays
    // usable because the object goes to the pool's free set instead of being destroyed.
    GameObject& obj = PathManager::Instance()->charactersList.back()->GetGameObject();
    PathManager::Instance()->DeleteCharacter(PathManager::Instance()->charactersList.back().Get());
    ASSERT_TRUE(ObjectPool::Instance()->IsInFreeSet(&obj));
    GameObject* again = PathManager::Instance()->SpawnCharacter({0, 0, 0}, false, Vector3(0.0f));
    ASSERT_NE(again, nullptr);
    auto* reused = again->GetComponent<CharacterController>();
    EXPECT_NE(reused->m_modelController.Get(), nullptr);
    EXPECT_EQ(reused->m_state, CharacterController::CharacterState::Idle);
    // An assertion that stops the test, since comparing models means nothing if another character
    // came back.
    ASSERT_EQ(reused, cc);                             // the one returned last comes back first
    EXPECT_EQ(reused->m_modelController.Get(), model); // with its model, not a second one
}
