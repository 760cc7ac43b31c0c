// The play effects on a booted level: a delayed particle effect that never starts once its object
// is gone, the effects a taken pickup sets off (the cash sign rising and turning, the gem pieces
// flying to the corner) going back to the pool and starting clean when reused, the finish
// confetti bursting when the crowd reaches the rocket, and the launch flame.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/assets/prefabs/PickupPrefabs.h"
#include "game/crowd/FinalDestination.h"
#include "game/effects/DollarFX.h"
#include "game/effects/FinishLineConfetti.h"
#include "game/effects/Fragments.h"
#include "game/effects/ParticlePlayTimed.h"
#include "game/framework/ObjectPool.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
template <class T> T* Shown()
{
    for (T* t : FindObjectsOfType<T>())
    {
        if (t->GetGameObject().ActiveInHierarchy() && !ObjectPool::Instance()->IsInFreeSet(&t->GetGameObject()))
        {
            return t;
        }
    }
    return nullptr;
}

bool Returned(Component& c) { return ObjectPool::Instance()->IsInFreeSet(&c.GetGameObject()); }
} // namespace

TEST(Effects, ADelayedEffectPlaysAfterItsDelayAndNeverOnceDisabledBefore)
{
    auto game = play_test::BootStraightLevel();
    for (bool disableFirst : {false, true})
    {
        GameObject* go = GameObject::Create("Timed");
        go->SetActive(false); // built like a template, then enabled
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        go->AddComponent<ParticlePlayTimed>()->delay = 0.5f;
        go->SetActive(true);
        game->Step(15);
        EXPECT_FALSE(ps->IsPlaying());
        if (disableFirst)
        {
            go->SetActive(false);
            game->Step(30);
            EXPECT_FALSE(ps->IsPlaying()) << "started late";
        }
        else
        {
            game->Step(20);
            EXPECT_TRUE(ps->IsPlaying());
        }
    }
}

TEST(Effects, TakenCashRaisesASignAndATakenGemBurstsToTheCornerThenBothGoBack)
{
    auto game = play_test::BootStraightLevel();
    GameManager::Instance()->StartGame();
    GameObject* holder = GameObject::Create("Level");
    PickupPrefabs::Place(holder->GetTransform(), PickupType::Cash, 5, {0, 0.75f, 20}, false);
    PickupPrefabs::Place(holder->GetTransform(), PickupType::Gem, 1, {0, 0.75f, 24}, false);
    play_test::Walker({0, 0, 20});
    play_test::Walker({0, 0, 24});
    game->Step(2);
    DollarFX* sign = Shown<DollarFX>();
    Fragments* burst = Shown<Fragments>();
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(burst, nullptr);
    const Vector3 burstAt = burst->GetTransform().GetPosition();
    game->Step(40); // past its rise (0.5 s) and its quarter turn (0.35 s)
    EXPECT_NEAR(sign->GetTransform().GetPosition().y, 0.75f + 0.4f + 1.0f, 1e-3f); // from just above the pickup
    EXPECT_NEAR(sign->GetTransform().GetLocalEulerAngles().y, 0.0f, 1e-2f);
    game->Step(35); // and its half-second hold
    EXPECT_TRUE(Returned(*sign));

    ASSERT_EQ(burst->fragments.size(), 1u + 5u);
    EXPECT_EQ(burst->fragTweenCompleteCount, 0);
    game->Step(60 + 62); // scattered for 1 s, then at most 1 s of flight
    EXPECT_EQ(burst->fragTweenCompleteCount, 5);
    EXPECT_TRUE(Returned(*burst));
    for (std::size_t i = 1; i < burst->fragments.size(); ++i)
    {
        EXPECT_FALSE(burst->fragments[i]->GetGameObject().GetComponent<MeshRenderer>()->IsEnabled());
    }
    // Reused, the pieces start round the object again and show.
    GameObject* again = ObjectPool::Instance()->GetItemFromPool(GameTags::FX, "GemFragments");
    ASSERT_EQ(again, &burst->GetGameObject());
    again->GetTransform().SetPosition(burstAt);
    burst->Initialize();
    for (std::size_t i = 1; i < burst->fragments.size(); ++i)
    {
        const Vector3 d = burst->fragments[i]->GetPosition() - burstAt;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), Fragments::kSpread, 1e-3f);
        EXPECT_TRUE(burst->fragments[i]->GetGameObject().GetComponent<MeshRenderer>()->IsEnabled());
    }
}

TEST(Effects, TheRocketBurstsItsConfettiAtTheFirstArrivalAndLaunchesWithAFlame)
{
    auto game = play_test::BootStraightLevel();
    FinishLineConfetti* confetti = Shown<FinishLineConfetti>();
    FinalDestination* rocket = Shown<FinalDestination>();
    ASSERT_NE(confetti, nullptr);
    ASSERT_NE(rocket, nullptr);
    EXPECT_FALSE(confetti->LeftFX->IsPlaying());
    play_test::Walker(rocket->GetTransform().GetPosition() + Vector3(0, 0.5f, 0));
    game->Step(3);
    EXPECT_TRUE(confetti->LeftFX->IsPlaying());
    EXPECT_TRUE(confetti->RightFX->IsPlaying());

    ParticleSystem* flame = nullptr;
    for (ParticleSystem* ps : rocket->GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
    {
        flame = ps->GetGameObject().GetName() == "Flame" ? ps : flame;
    }
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->IsPlaying());
    rocket->Launch();
    game->Step(10);
    EXPECT_TRUE(flame->IsPlaying());
    EXPECT_GT(flame->ParticleCount(), 0);
}
