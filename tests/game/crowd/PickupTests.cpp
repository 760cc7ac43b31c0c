// Pickups on a booted level: taken once however many characters arrive in the same frame, gems
// worth one point whatever their amount, cash paying its amount into the score, the report's
// list of what was taken, the two generators' layouts, and the bonus word's letters.
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/Spline.h"
#include "game/app/PlayReport.h"
#include "game/assets/prefabs/PickupPrefabs.h"
#include "game/crowd/AlphabetPickup.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/Pickup.h"
#include "game/crowd/PickupGenerator.h"
#include "game/crowd/PickupGeneratorSplined.h"
#include "game/crowd/Text3D.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/session/CurrentGame.h"
#include "game/session/PickupWordProgress.h"
#include "game/session/ScoringSystem.h"
#include "tests/game/crowd/PlayTestLevel.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace
{
// Play is pressed before the harness is handed back, so a test can place pickups and step at once.
// The caller must keep the returned harness for the whole test, because the singletons it reads
// belong to that running game.
std::unique_ptr<GameHarness> BootLevel()
{
    auto game = play_test::BootStraightLevel();
    GameManager::Instance()->StartGame();
    return game;
}

} // namespace

// Both walkers are placed before any frame is stepped, so their overlaps with the pickup come up
// together. The event count and the score are checked separately: a second event or a second
// payment would each show up by itself.
TEST(Pickups, TwoCharactersArrivingTogetherTakeAPickupOnce)
{
    auto game = BootLevel();
    GameObject* holder = GameObject::Create("Level");
    Pickup& cash = PickupPrefabs::Place(holder->GetTransform(), PickupType::Cash, 5, {0, 0.75f, 20}, false);
    int raised = 0;
    auto sub = Pickup::onPickup.Subscribe([&](PickupType, int, Vector3) { ++raised; });
    // The score is compared with this starting value, so the test does not depend on the session
    // starting at zero.
    const int before = ScoringSystem::Instance()->GetSessionScore();
    play_test::Walker({0.1f, 0, 20});
    play_test::Walker({-0.1f, 0, 20});
    game->Step(2);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(cash._isCollected);
    EXPECT_FALSE(cash.GetGameObject().ActiveSelf());
    EXPECT_EQ(ScoringSystem::Instance()->GetSessionScore(), before + 5);
    // By now the pickup is collected and inactive, so a third body on the same spot must not raise
    // the event again.
    play_test::Walker({0, 0, 20}); // a later touch finds nothing
    game->Step(2);
    EXPECT_EQ(raised, 1);
    // The event is static and the lambda holds a reference to the local counter, so it has to come
    // off before the test returns.
    Pickup::onPickup.Unsubscribe(sub);
}

TEST(Pickups, ScoreByKindAndTheReportListsThem)
{
    auto game = BootLevel();
    // The recorder is made before the first pickup is taken, so that its report can hold all six.
    PlayRecorder recorder;
    GameObject* holder = GameObject::Create("Level");
    struct Case
    {
        PickupType type;
        int amount;
        int points;
    };
    // The order of the rows matters, because the report is checked by index further down: 0 is the
    // first gem and 3 is the cash of 40.
    const Case cases[] = {
        {PickupType::Gem, 1, 1},   {PickupType::Gem, 7, 1},    // a gem is one point whatever its amount
        {PickupType::Cash, 3, 3},  {PickupType::Cash, 40, 40}, // cash pays its amount
        {PickupType::Boost, 9, 0}, {PickupType::Alphabet, 2, 0},
    };
    // The cases sit 3 units apart, at z = 12, 15, 18, 21, 24 and 27, so each walker reaches only
    // the pickup of its own case.
    float z = 12.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Read again for each case, so the difference is what this one pickup paid and not a
        // running total.
        const int before = ScoringSystem::Instance()->GetSessionScore();
        PickupPrefabs::Place(holder->GetTransform(), c.type, c.amount, {0, 0.75f, z}, false);
        GameObject* w = play_test::Walker({0, 0, z});
        game->Step(2);
        EXPECT_EQ(ScoringSystem::Instance()->GetSessionScore(), before + c.points);
        w->SetActive(false);
        z += 3.0f;
    }
    const PlayReport report = recorder.Finish();
    // Six entries, although the boost and the letter paid nothing: a pickup is listed for being
    // taken, not for its points.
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
    // The two start at opposite extremes, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    // The samples have to take in both turning points of the bob; with too few frames, low or high
    // would stop short of the limit.
    for (int i = 0; i < 150; ++i)
    {
        game->Step();
        // The height is read locally on the child object, so the pickup's own 0.75 stays out of it
        // and the swing is centred on zero.
        const float y = p->pickupObj->GetTransform().GetLocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high, Pickup::kBobHeight, 0.01f);
    EXPECT_NEAR(low, -Pickup::kBobHeight, 0.01f);
    play_test::Walker({0, 0, 25});
    game->Step(2);
    // Asked through the hierarchy, so it holds whether the gem itself or a parent it was put under
    // is inactive.
    EXPECT_FALSE(gem->ActiveInHierarchy());
}

TEST(PickupGenerators, SplinedRowLaysLayersOnLevelsAboveItsThreshold)
{
    auto game = BootLevel();
    GameObject* go = GameObject::Create("Row");
    auto* spline = go->AddComponent<Spline>();
    spline->SetType(SplineType::Linear);
    // The line is 8 long and takes 5 slots with one on each end, so they stand 2 apart: z = 10,
    // 12, 14, 16 and 18.
    spline->SetPoints({SplinePoint({0, 0.75f, 10}), SplinePoint({0, 0.75f, 18})});
    auto* row = go->AddComponent<PickupGeneratorSplined>();
    row->MainSpline = spline;
    row->CountInLayer = 5;
    row->TotalLayers = 2;
    row->VerticalGap = 1.5f;
    row->m_PickupType = PickupType::Cash;
    row->PickupAmt = 0; // below 2: each is worth 1
    row->OnlyGenerateAfterLevel = 3;
    struct Case
    {
        int level;
        std::size_t pickups;
    };
    // Level 3 equals the threshold and still gets nothing; level 4 gets 5 slots × 2 layers = 10.
    // Going back to level 2 also shows that Init drops the ten laid before.
    for (const Case c : {Case{3, 0}, Case{4, 10}, Case{2, 0}})
    {
        SCOPED_TRACE(c.level);
        CurrentGame::level = c.level;
        row->Init();
        game->Step(12);
        ASSERT_EQ(row->spawnedList.size(), c.pickups);
    }
    row->OnlyGenerateAfterLevel = 0; // every level
    row->Init();
    game->Step(12);
    ASSERT_EQ(row->spawnedList.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
    {
        const Vector3 p = row->spawnedList[i]->GetTransform().GetPosition();
        // The list runs slot by slot through the lower layer, then the upper one. Entry 7 is slot
        // 2 of the upper layer: z = 10 + 2 × 2 = 14 and y = 0.75 + 1.5 = 2.25.
        EXPECT_NEAR(p.z, 10.0f + 2.0f * static_cast<float>(i % 5), 1e-3f) << i;
        EXPECT_NEAR(p.y, i < 5 ? 0.75f : 2.25f, 1e-3f) << i;
        const Pickup* pickup = row->spawnedList[i]->GetComponent<Pickup>();
        EXPECT_EQ(pickup->_pickuptype, PickupType::Cash);
        EXPECT_EQ(pickup->_amt, 1);
    }
    EXPECT_DOUBLE_EQ(PickupGeneratorSplined::SlotPercent(4, 5), 1.0);
    EXPECT_DOUBLE_EQ(PickupGeneratorSplined::SlotPercent(0, 1), 1.0); // a single slot: no spacing to divide
    // The level is static and outlives this game, so it is put back for the tests that follow.
    CurrentGame::level = 1;
}

TEST(PickupGenerators, RowAlternatesAroundItsCentreAndHonoursItsChance)
{
    struct Case
    {
        int n;
        std::vector<float> z;
    };
    // Slots are 0.6 apart. An odd count starts on the centre and an even one straddles it, so four
    // slots lie at ±0.3 and ±0.9.
    for (const Case& c : {Case{3, {0.0f, -0.6f, 0.6f}}, Case{4, {0.3f, -0.3f, 0.9f, -0.9f}}, Case{1, {0.0f}}})
    {
        for (int i = 0; i < c.n; ++i)
        {
            EXPECT_NEAR(PickupGenerator::SlotZ(i, c.n), c.z[static_cast<std::size_t>(i)], 1e-5f) << c.n << " " << i;
        }
    }
    auto game = BootLevel();
    auto* always = GameObject::Create("Always")->AddComponent<PickupGenerator>();
    always->Configure(PickupType::Gem, 3, 3, PickupAmount::Big, 100);
    auto* never = GameObject::Create("Never")->AddComponent<PickupGenerator>();
    never->Configure(PickupType::Gem, 3, 3, PickupAmount::Big, 0);
    // Several rounds, so that a chance of 100 or 0 cannot pass by luck. The size staying at 3 each
    // time also shows that earlier pickups do not pile up in the list.
    for (int round = 0; round < 5; ++round)
    {
        always->ReturnPickupsToPool();
        never->ReturnPickupsToPool();
        always->GeneratePickups();
        never->GeneratePickups();
        game->Step(4);
        ASSERT_EQ(always->pickupList.size(), 3u);
        EXPECT_TRUE(never->pickupList.empty());
        EXPECT_EQ(always->pickupList[0]->GetComponent<Pickup>()->_amt, 5);
    }
}

TEST(PickupWords, LettersInOrderSpellTheWordAndShowIt)
{
    PickupWordsData data;
    std::vector<int> session;
    struct Step
    {
        char letter;
        bool counts;
        int last;
    };
    // Out of order and repeated letters do not count; the last letter completes the word.
    const Step steps[] = {{'O', false, -1}, {'B', true, 0}, {'B', false, 0}, {'O', true, 1},
                          {'N', true, 2},   {'U', true, 3}, {'S', true, 4},  {'S', false, 4}};
    // The record and the session list carry over from row to row, so the rows only make sense in
    // this order. The first 'O' fails because nothing is picked yet and index 0 wants 'B'.
    for (const Step& s : steps)
    {
        EXPECT_EQ(PickupWordProgress::Advance("BONUS", s.letter, data, session), s.counts) << s.letter;
        EXPECT_EQ(data.lastPickedLetterIndex, s.last);
    }
    EXPECT_EQ(data.lastCompletedWordIndex, data.currentWordIndex);
    // Only the five letters that counted left their index here; the three refused ones added
    // nothing.
    EXPECT_EQ(session, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PickupWordProgress::Formatted("BONUS", 2, "<color=lime>"), "<color=lime>BO</color>NUS");
    EXPECT_EQ(PickupWordProgress::Formatted("BONUS", 0, "<color=lime>"), "BONUS");
    EXPECT_EQ(PickupWordProgress::Reward("BONUS"), 50);
}

TEST(PickupWords, ALetterTakenInPlayIsSavedAndRestored)
{
    testing_support::TempDir dir;
    HarnessOptions o;
    o.boot = false;
    // Both games below get the same options and therefore the same folder, which is how the second
    // finds what the first saved. The folder is declared first, so it outlives them both.
    o.dataDir = dir.Path();
    {
        // The inner scope ends the first game before the second one is built.
        GameHarness game(o);
        play_test::AddStraightLevel(1, {});
        game.Runtime().Boot();
        ASSERT_TRUE(game.BootToMainLevel());
        GameManager::Instance()->StartGame();
        GameObject* holder = GameObject::Create("Level");
        AlphabetPickup& b = PickupPrefabs::PlaceLetter(holder->GetTransform(), 'B', {0, 0.75f, 20});
        GameObject* w = play_test::Walker({0, 0, 20});
        w->AddComponent<CharacterController>();
        game.Step(2);
        EXPECT_TRUE(b._isCollected);
        EXPECT_EQ(GameManager::Instance()->sessionPickupLetterIndices, std::vector<int>{0});
        game.Step(100); // risen and put away
        EXPECT_FALSE(b.GetGameObject().ActiveSelf());
        game.Runtime().Shutdown();
    }
    GameHarness again(o);
    play_test::AddStraightLevel(1, {});
    again.Runtime().Boot();
    ASSERT_TRUE(again.BootToMainLevel());
    // A record with no letter picked holds -1, as the spelling test shows, so 0 means that 'B'
    // came back from the saved data.
    EXPECT_EQ(GameDataManager::Instance()->GetPickupWordsData()->lastPickedLetterIndex, 0);
}

TEST(Pickups, ATakenPickupWithTextFloatsItsAmountThatFadesAndGoesBack)
{
    auto game = BootLevel();
    GameObject* holder = GameObject::Create("Level");
    PickupPrefabs::Place(holder->GetTransform(), PickupType::Cash, 5, {0, 0.75f, 20}, true);
    play_test::Walker({0, 0, 20});
    game->Step(2);
    Text3D* shown = nullptr;
    for (Text3D* t : FindObjectsOfType<Text3D>())
    {
        // Texts that are not active are passed over, so the one kept is the text floating now.
        shown = t->GetGameObject().ActiveInHierarchy() ? t : shown;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textMesh->GetText(), "+5");
    // Taken after the text has appeared, so the rise is measured from here and not from the
    // pickup's height.
    const float y0 = shown->GetTransform().GetPosition().y;
    game->Step(60);
    EXPECT_GT(shown->GetTransform().GetPosition().y, y0 + 0.5f);
    EXPECT_LT(shown->textMesh->color.a, 1.0f);
    game->Step(70); // 2 s in all: faded out and back in the pool
    EXPECT_FALSE(shown->GetGameObject().ActiveInHierarchy());
    // Reused while it still runs, it starts again opaque.
    shown->Init("+1", 8.0f, 1.25f, 0.0f);
    EXPECT_FLOAT_EQ(shown->textMesh->color.a, 1.0f);
}
