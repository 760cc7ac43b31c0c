// Pickups on a booted level: taken once however many characters arrive in the same frame, gems
// worth one point whatever their amount, cash paying its amount into the score, and the report's
// list of what was taken.
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/PlayReport.h"
#include "game/assets/prefabs/PickupPrefabs.h"
#include "game/crowd/Pickup.h"
#include "game/framework/ObjectPool.h"
#include "game/session/ScoringSystem.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
std::unique_ptr<GameHarness> BootLevel()
{
    HarnessOptions o;
    o.boot = false;
    auto game = std::make_unique<GameHarness>(o);
    play_test::AddStraightLevel(1, {});
    game->Runtime().Boot();
    EXPECT_TRUE(game->BootToMainLevel());
    GameManager::Instance()->StartGame();
    return game;
}

/// A body like a character's: a trigger capsule on a kinematic body, tagged "Player".
GameObject* Walker(Vector3 at)
{
    GameObject* go = GameObject::Create("Walker");
    go->SetTag("Player");
    go->SetLayer(9);
    go->GetTransform().SetPosition(at);
    go->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return go;
}
} // namespace

TEST(Pickups, TwoCharactersArrivingTogetherTakeAPickupOnce)
{
    auto game = BootLevel();
    GameObject* holder = GameObject::Create("Level");
    Pickup& cash = PickupPrefabs::Place(holder->GetTransform(), PickupType::Cash, 5, {0, 0.75f, 20}, false);
    int raised = 0;
    auto sub = Pickup::onPickup.Subscribe([&](PickupType, int, Vector3) { ++raised; });
    const int before = ScoringSystem::Instance()->GetSessionScore();
    Walker({0.1f, 0, 20});
    Walker({-0.1f, 0, 20});
    game->Step(2);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(cash._isCollected);
    EXPECT_FALSE(cash.GetGameObject().ActiveSelf());
    EXPECT_EQ(ScoringSystem::Instance()->GetSessionScore(), before + 5);
    Walker({0, 0, 20}); // a later touch finds nothing
    game->Step(2);
    EXPECT_EQ(raised, 1);
    Pickup::onPickup.Unsubscribe(sub);
}

TEST(Pickups, ScoreByKindAndTheReportListsThem)
{
    auto game = BootLevel();
    PlayRecorder recorder;
    GameObject* holder = GameObject::Create("Level");
    struct Case
    {
        PickupType type;
        int amount;
        int points;
    };
    const Case cases[] = {
        {PickupType::Gem, 1, 1},   {PickupType::Gem, 7, 1},    // a gem is one point whatever its amount
        {PickupType::Cash, 3, 3},  {PickupType::Cash, 40, 40}, // cash pays its amount
        {PickupType::Boost, 9, 0}, {PickupType::Alphabet, 2, 0},
    };
    float z = 12.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        const int before = ScoringSystem::Instance()->GetSessionScore();
        PickupPrefabs::Place(holder->GetTransform(), c.type, c.amount, {0, 0.75f, z}, false);
        GameObject* w = Walker({0, 0, z});
        game->Step(2);
        EXPECT_EQ(ScoringSystem::Instance()->GetSessionScore(), before + c.points);
        w->SetActive(false);
        z += 3.0f;
    }
    const PlayReport report = recorder.Finish();
    ASSERT_EQ(report.pickups.size(), 6u);
    EXPECT_EQ(report.pickups[0].type, "Gem");
    EXPECT_EQ(report.pickups[3].type, "Cash");
    EXPECT_EQ(report.pickups[3].amount, 40);
}

TEST(Pickups, PooledPickupsBobAndGoBackToThePool)
{
    auto game = BootLevel();
    GameObject* gem = ObjectPool::Instance()->GetItemFromPool(GameTags::Pickup, "GemPickup");
    ASSERT_NE(gem, nullptr);
    gem->GetTransform().SetPosition({0, 0.75f, 25});
    Pickup* p = gem->GetComponent<Pickup>();
    ASSERT_NE(p, nullptr);
    p->Initialize(PickupType::Gem, 1, false);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 150; ++i)
    {
        game->Step();
        const float y = p->pickupObj->GetTransform().GetLocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high, Pickup::kBobHeight, 0.01f);
    EXPECT_NEAR(low, -Pickup::kBobHeight, 0.01f);
    Walker({0, 0, 25});
    game->Step(2);
    EXPECT_FALSE(gem->ActiveInHierarchy());
}
