// The run generator in a booted game: the static run's chain (template platforms, finish, the 14
// multiplier steps and the bonus platform, each at the previous end joint), the dynamic run from a
// level map and from the catalogue, the queue limit and returns, progress, and the game-over reset.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/spline/Spline.h"
#include "game/content/Cloud.h"
#include "game/content/CloudCreator.h"
#include "game/content/EnvBlock.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformManager.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineHelper.h"
#include "game/crowd/MultiplierPlatform.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;

namespace
{

// Boots a full game for nearly every test here, then drives the level's own singletons and steps
// frames so that generation, drifting and returns to the pool can take place. Template supplies
// the input for the static run, and ExpectChain is the shared check that the platforms of a run,
// however built, are numbered, joined and linked in order. The managers, the CurrentGame counters,
// LocalPlayer and the events are global, so tests that queue pieces themselves first clear the
// booted level's run with EndGame(true). The cloud and block tests place a bare GameObject as the
// player and move it by hand to set distances.
std::unique_ptr<GameHarness> Boot()
{
    auto game = std::make_unique<GameHarness>();
    EXPECT_TRUE(game->BootToMainLevel());
    return game;
}

/// A level template of `count` straight spline platforms laid end to end along +Z.
GameObject* Template(int count)
{
    GameObject* root = GameObject::Create("Template");
    for (int i = 0; i < count; ++i)
    {
        GameObject* go = GameObject::Create("P" + std::to_string(i), &root->GetTransform());
        // Each spline is 40 long, so platform i covers z from 40i to 40i + 40 (the third from 80
        // to 120) and the joints already meet before the generator sees them.
        go->GetTransform().SetPosition({0, 0, 40.0f * i});
        auto* spline = go->AddComponent<Spline>();
        // Local points move with their object, which lets the same two points serve for every
        // platform of the template.
        spline->SetSpace(SplineSpace::Local);
        spline->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 40})}, SplineSpace::Local);
        go->AddComponent<PlatformV2>()->mainSpline = go->AddComponent<SplineHelper>();
    }
    return root;
}

/// Every platform starts where the one before it ends, numbered one after the other.
void ExpectChain(const std::vector<PlatformV2*>& chain, int firstNumber)
{
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        // A fatal failure in a helper leaves only the helper: the null is not dereferenced below,
        // but the calling test carries on.
        ASSERT_NE(chain[i], nullptr) << i;
        EXPECT_EQ(chain[i]->GetPlatformNumber(), firstNumber + static_cast<int>(i));
        // The first platform has no predecessor in the list, so only its number can be checked.
        if (i == 0)
        {
            continue;
        }
        const Vector3 start = chain[i]->GetMainSpline()->GetStartJointRaw().Position;
        const Vector3 end = chain[i - 1]->GetEndPos();
        EXPECT_LT(glm::length(start - end), 1e-3f) << "platform " << chain[i]->GetPlatformNumber();
        // Both directions are checked, since a run with correct next links could still hold stale
        // previous ones.
        EXPECT_EQ(chain[i - 1]->GetNextSpline(), chain[i]->GetMainSpline());
        EXPECT_EQ(chain[i]->GetPrevSpline(), chain[i - 1]->GetMainSpline());
    }
}

} // namespace

TEST(RunGenerator, AStaticRunNumbersTheTemplateThenTheFinishAndTheStaircase)
{
    auto game = Boot();
    EnvironmentManager* env = EnvironmentManager::Instance();
    // Matches the three template platforms. Building the run adds the finish to the count, which
    // is why 4 is expected further down.
    CurrentGame::totalBlks = 3;
    GameObject* level = Template(3);
    env->BuildStaticRun(*level);

    // The search covers only the template's children. The finish is not placed under it, so the
    // count stays 3 and the finish is fetched from the environment and appended by hand.
    std::vector<PlatformV2*> chain = level->GetComponentsInChildren<PlatformV2>();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(env->InitialSpline(), chain[0]->GetMainSpline());
    EXPECT_EQ(chain[1]->GetGameObject().GetTransform().GetPosition().z, 40.0f) << "template platforms stay put";
    PlatformV2* finish = env->GetLastRegisteredPlatform();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->GetPlatformType(), PlatformType::Finish);
    chain.push_back(finish);
    EXPECT_EQ(env->FinishPoint(), finish->GetGameObject().GetTransform().GetPosition());
    EXPECT_EQ(CurrentGame::totalBlks, 4);

    // The staircase is read only after some frames have run, not straight after BuildStaticRun
    // returns.
    game->Step(20);
    const auto& steps = env->ScoreMultPlatforms();
    ASSERT_EQ(steps.size(), 15u);
    float lastHeight = 0.0f;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        chain.push_back(steps[i]->GetComponent<PlatformV2>());
        const MultiplierDetails& d = steps[i]->GetComponent<MultiplierPlatform>()->_data;
        const bool bonus = i == 14;
        // Values run from 2 at index 0 up to 15 at index 13. The bonus platform at index 14
        // repeats 15 instead of going on to 16.
        EXPECT_EQ(d.multValue, bonus ? 15 : static_cast<int>(i) + 2);
        EXPECT_EQ(d.isBonusPlatform, bonus);
        EXPECT_EQ(d.length, bonus ? 120.0f : 15.0f);
        // A step may be level with the one before but never lower. After the loop lastHeight holds
        // the bonus platform's height.
        EXPECT_GE(d.height, lastHeight);
        lastHeight = d.height;
    }
    EXPECT_NEAR(lastHeight, 13.9f, 1e-4f) << "(0.08 + 0.02) x 14 x 10 - 0.1";
    ExpectChain(chain, 1);
    // Three template platforms, the finish as number 4 and 15 multiplier platforms give 4 + 15 =
    // 19, all in one unbroken numbering.
    EXPECT_EQ(chain.back()->GetPlatformNumber(), 19) << "the multiplier platforms are 5 to 19";
    EXPECT_EQ(env->TotalBlkCount(), 19);

    EXPECT_FLOAT_EQ(env->GetCurrLevelProgress({0, 5, 0}), 0.0f);
    const Vector3 f = env->FinishPoint();
    // The point is off to the side and above the run, yet halfway along z still reads 0.5 within
    // 0.01.
    EXPECT_NEAR(env->GetCurrLevelProgress({3, 9, f.z * 0.5f}), 0.5f, 0.01f);
    // The order of these queries matters: after the one at 0.97 of the way progress sticks at 1
    // wherever it is asked for, so the lower readings have to come first.
    EXPECT_LT(env->GetCurrLevelProgress(f * 0.9f), 0.95f);
    EXPECT_GT(env->GetCurrLevelProgress(f * 0.97f), 0.95f);
    EXPECT_FLOAT_EQ(env->GetCurrLevelProgress({0, 0, 0}), 1.0f) << "the finish once reached stays reached";

    // Ending the game also releases the stuck progress, so the origin reads 0 again below.
    env->EndGame(true);
    EXPECT_EQ(env->TotalBlkCount(), 0);
    EXPECT_EQ(env->InitialSpline(), nullptr);
    EXPECT_TRUE(env->ScoreMultPlatforms().empty());
    EXPECT_FLOAT_EQ(env->GetCurrLevelProgress({0, 0, 0}), 0.0f);
}

TEST(RunGenerator, ALevelMapRunKeepsTenQueuedAndFallsBackForUnknownTemplates)
{
    auto game = Boot();
    EnvironmentManager* env = EnvironmentManager::Instance();
    // With a single prefab in the fallback data, the replacement for an unknown name is
    // predictable.
    PlatformManager::Instance()->m_fallbackPlatformData.prefabs = {{{"EnvBlock", "PlatformStraight"}, 100}};
    LevelMap map;
    for (int i = 0; i < 12; ++i)
    {
        // Index 3 is odd and would otherwise be a left curve, so finding a straight platform there
        // later can only come from the fallback.
        map.platforms.push_back(
            {i == 3 ? "NoSuchPlatform" : (i % 2 ? "PlatformCurveLeft" : "PlatformStraight"), PlatformType::Normal});
    }
    // Clearing the booted level's run first makes the numbering start at 1 and leaves the queue
    // empty.
    env->EndGame(true);
    env->SetLevelMap(&map);
    std::vector<PlatformV2*> chain;
    // Eleven requests for ten places: the eleventh leaves the last spawned block unchanged, so the
    // comparison below keeps it from being recorded twice.
    for (int i = 0; i < 11; ++i)
    {
        env->DecideAndGenerateNextBlock();
        if (chain.empty() || env->GetLastSpawnedBlock() != &chain.back()->GetGameObject())
        {
            chain.push_back(env->GetLastSpawnedBlock()->GetComponent<PlatformV2>());
        }
    }
    ASSERT_EQ(chain.size(), 10u) << "the queue holds at most 10";
    EXPECT_TRUE(env->QueueFull());
    EXPECT_EQ(chain[3]->GetGameObject().GetName(), "PlatformStraight") << "the unknown template's fallback";
    ExpectChain(chain, 1);
    // Ten platforms adding up to more than 700 means they average over 70 units each.
    EXPECT_GT(env->TraveledDistance(), 10 * 70.0f);

    // Returning the head makes room; the map then runs out into the finish and the staircase.
    for (int i = 0; i < 6; ++i)
    {
        env->ReturnEnvBlock(env->Queue().front().Get());
        env->DecideAndGenerateNextBlock();
        chain.push_back(env->GetLastSpawnedBlock()->GetComponent<PlatformV2>());
    }
    EXPECT_EQ(chain[11]->GetPlatformNumber(), 12);
    EXPECT_EQ(chain[12]->GetPlatformType(), PlatformType::Finish);
    EXPECT_EQ(chain[12]->GetPlatformNumber(), 13);
    EXPECT_TRUE(env->ScoreMultsGenerated());
    // The loop left 16 entries, but the run proper ends with the finish at index 12, so whatever
    // was recorded after it is cut off before the chain is checked.
    chain.resize(13);
    ExpectChain(chain, 1);
    game->Step(20);
    EXPECT_EQ(env->ScoreMultPlatforms().size(), 15u);
    // Twelve map platforms, the finish and 15 multiplier platforms: 12 + 1 + 15 = 28. Returned
    // platforms still count.
    EXPECT_EQ(env->TotalBlkCount(), 28);
    // The map is a local passed by address, so the environment's pointer is cleared before it goes
    // out of scope.
    env->SetLevelMap(nullptr);
    env->EndGame(true);
}

TEST(RunGenerator, TheDynamicRoutineBuildsACataloguedRunToItsFinish)
{
    auto game = Boot();
    EnvironmentManager* env = EnvironmentManager::Instance();
    PlatformManager* pm = PlatformManager::Instance();
    pm->m_fallbackPlatformData.prefabs = {{{"EnvBlock", "PlatformStraight"}, 100}};
    PlatformData curves;
    curves.prefabs = {{{"EnvBlock", "PlatformCurveLeft"}, 50}, {{"EnvBlock", "PlatformCurveRight"}, 50}};
    // Straight and curved sets get equal weight, so the sequence of shapes is left open. The test
    // checks joints, links and numbers, not which prefab comes where.
    PlatformGroupData group{0, 1, -1, {{pm->m_fallbackPlatformData, 50}, {curves, 50}}};
    pm->LoadData(PlatformCollectionData{"run", {group}}, 1);
    env->EndGame(true);
    // Six platforms and the finish fill seven places, below the limit of ten, so the routine can
    // reach the end without anything being returned.
    CurrentGame::totalBlks = 6;
    env->StartDynamicGen();
    game->Step(30);
    EXPECT_TRUE(env->FinishBlockShown());
    EXPECT_EQ(env->Queue().size(), 7u) << "six platforms and the finish";
    std::vector<PlatformV2*> chain;
    for (const auto& obj : env->Queue())
    {
        chain.push_back(obj->GetComponent<PlatformV2>());
    }
    // The multiplier platforms are kept outside the queue and have to be appended: 7 + 15 = 22 in
    // the chain.
    for (const auto& obj : env->ScoreMultPlatforms())
    {
        chain.push_back(obj->GetComponent<PlatformV2>());
    }
    ASSERT_EQ(chain.size(), 22u);
    ExpectChain(chain, 1);
    EXPECT_EQ(chain[6]->GetPlatformType(), PlatformType::Finish);
    env->EndGame(true);
    EXPECT_TRUE(env->Queue().empty());
}

TEST(RunPieces, APassedPlatformGoesBackToThePoolOnlyPastFiftyUnits)
{
    auto game = Boot();
    EnvironmentManager* env = EnvironmentManager::Instance();
    env->EndGame(true);
    GameManager* gm = GameManager::Instance();
    GameObject* player = GameObject::Create("test player");
    gm->LocalPlayer = player;

    GameObject* obj = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, "PlatformStraight");
    ASSERT_NE(obj, nullptr);
    auto* platform = obj->GetComponent<PlatformV2>();
    SplinePlatformDetails details;
    details.platformNumber = 1;
    details.dontReturnToPool = true;
    platform->Initialize(details);
    // The environment was just cleared, so this is the only queued platform and an empty queue at
    // the end proves that it was removed.
    ASSERT_TRUE(env->Enqueue(obj));
    const Vector3 end = platform->GetEndPos();
    EXPECT_NEAR(end.z, 80.0f, 0.01f);

    struct Case
    {
        int currPlatformNumber;
        float beyondEnd;
        bool returned;
    };
    // While the player is still on platform 1, even 500 units past its end do not return it. Once
    // the player is on platform 2, exactly 50 still keeps it and 50.1 lets it go.
    const Case cases[] = {{1, 500.0f, false}, {2, 50.0f, false}, {2, 50.1f, true}};
    // The cases share one platform, so the one that returns it must stay last: afterwards the
    // platform is no longer initialised.
    for (const Case& c : cases)
    {
        CurrentGame::currPlatformNumber = c.currPlatformNumber;
        player->GetTransform().SetPosition(end + Vector3(0, 0, c.beyondEnd));
        game->Step(2);
        EXPECT_EQ(ObjectPool::Instance()->IsInFreeSet(obj), c.returned) << c.beyondEnd;
        EXPECT_EQ(platform->IsInit(), !c.returned) << c.beyondEnd;
    }
    EXPECT_TRUE(env->Queue().empty()) << "the returned platform leaves the queue";
    game->Step(2);
    EXPECT_TRUE(ObjectPool::Instance()->IsInFreeSet(obj)) << "an uninitialised platform does nothing";
    // The counter is static and would carry over into later tests.
    CurrentGame::currPlatformNumber = 0;
}

TEST(RunPieces, TheThemeColourMaterialsFollowTheThemesInOrder)
{
    auto game = Boot();
    EnvironmentManager* env = EnvironmentManager::Instance();
    const ThemeSetData& themes = GameManager::Instance()->m_themeSet;
    // Fatal on purpose, as the loop uses one index for both lists.
    ASSERT_EQ(env->themeMaterials.size(), themes.themes.size());
    for (std::size_t i = 0; i < themes.themes.size(); ++i)
    {
        EXPECT_EQ(env->themeMaterials[i]->name, themes.themes[i].name);
        EXPECT_EQ(env->themeMaterials[i]->GetColor(), themes.themes[i].WaterColor);
        EXPECT_EQ(env->themeMaterials[i]->GetColor("_DeepColor"), themes.themes[i].WaterDeepColor);
    }
}

TEST(Clouds, FadeInAndOutWithTheirDistanceFromThePlayer)
{
    // Alpha rises over 25 units, from 25 to 50, and falls over 20, from 60 to 80: (37.5 - 25) / 25
    // = 0.5 and (70 - 60) / 20 = 0.5. Outside those slopes it is held at 0 or 1.
    const std::pair<float, float> cases[] = {{10.0f, 0.0f}, {25.0f, 0.0f}, {37.5f, 0.5f}, {50.0f, 1.0f}, {55.0f, 1.0f},
                                             {60.0f, 1.0f}, {70.0f, 0.5f}, {80.0f, 0.0f}, {200.0f, 0.0f}};
    for (const auto& [d, alpha] : cases)
    {
        EXPECT_NEAR(Cloud::AlphaForDistance(d), alpha, 1e-5f) << d;
    }
}

TEST(Clouds, TheCreatorMakesCloudsThatDriftFadeAndGoBack)
{
    auto game = Boot();
    GameManager* gm = GameManager::Instance();
    GameObject* player = GameObject::Create("test player");
    gm->LocalPlayer = nullptr;
    // The main level keeps clouds of its own in its sky: they make way for the ones watched here.
    const std::vector<CloudCreator*> skies = engine::FindObjectsOfType<CloudCreator>();
    ASSERT_EQ(skies.size(), 1u);
    // Switching off the level's creator stops new clouds, and returning its existing ones keeps
    // them from being picked up by the search further down.
    skies.front()->GetGameObject().SetActive(false);
    for (Cloud* c : engine::FindObjectsOfType<Cloud>())
    {
        ObjectPool::Instance()->ReturnItemToPool(&c->GetGameObject());
    }
    auto* creator = GameObject::Create("Clouds")->AddComponent<CloudCreator>();
    // Such a long interval leaves only the first batch within this test, so the count can change
    // only when a cloud goes back.
    creator->minInterval = creator->maxInterval = 1000.0f;
    game->Step(30);
    ASSERT_GE(creator->CloudCount(), 1) << "the first clouds come after the delay";
    const int made = creator->CloudCount();

    std::vector<Cloud*> clouds = engine::FindObjectsOfType<Cloud>(false);
    ASSERT_FALSE(clouds.empty());
    Cloud* cloud = clouds.front();
    const Vector3 before = cloud->GetGameObject().GetTransform().GetPosition();
    game->Step(60);
    EXPECT_GT(glm::length(cloud->GetGameObject().GetTransform().GetPosition() - before), 0.3f)
        << "without a player clouds still drift";
    EXPECT_EQ(cloud->Alpha(), 0.0f) << "but never fade in";

    gm->LocalPlayer = player;
    // A gap of 55 along z lies in the middle of the fully opaque band from 50 to 60, so one frame
    // of drift cannot tip it out.
    player->GetTransform().SetPosition({0, 0, cloud->GetGameObject().GetTransform().GetPosition().z - 55.0f});
    game->Step(1);
    EXPECT_NEAR(cloud->Alpha(), 1.0f, 1e-4f);

    // Making the present position the destination ends the journey at once, without waiting for
    // the cloud to drift there.
    cloud->destPos = cloud->GetGameObject().GetTransform().GetPosition();
    game->Step(2);
    EXPECT_FALSE(cloud->alive);
    EXPECT_TRUE(ObjectPool::Instance()->IsInFreeSet(&cloud->GetGameObject()));
    EXPECT_EQ(creator->CloudCount(), made - 1);
    gm->LocalPlayer = nullptr;
}

TEST(RunPieces, ABlockIsMeasuredByItsMeshAndLeavesOnceFarBehind)
{
    auto game = Boot();
    EnvironmentManager* env = EnvironmentManager::Instance();
    env->EndGame(true);
    GameObject* player = GameObject::Create("test player");
    GameManager::Instance()->LocalPlayer = player;

    GameObject* go = GameObject::Create("block");
    go->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Box({10.0f, 2.0f, 20.0f}));
    // The mesh is 20 deep and doubled in z, so the local size stays 20 while the world size
    // becomes 40.
    go->GetTransform().SetLocalScale({1.0f, 1.0f, 2.0f});
    auto* block = go->AddComponent<EnvBlock>();
    EXPECT_NEAR(block->SizeLocal().z, 20.0f, 1e-4f);
    EXPECT_NEAR(block->GetSize().z, 40.0f, 1e-4f) << "scale times the mesh bounds";
    go->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The size is read again after the scale changes, so that the limit tested below follows from
    // a length of 20 and not 40.
    block->LoadSizeAndScale();

    player->GetTransform().SetPosition({0, 0, 500});
    game->Step(2);
    EXPECT_FALSE(block->IsInit()) << "an uninitialised block does nothing";
    EXPECT_FLOAT_EQ(block->GetZOffset(), 0.0f);

    block->Initialize();
    player->GetTransform().SetPosition({0, 0, 60.0f}); // half of 20, plus 50: still kept
    game->Step(2);
    EXPECT_TRUE(block->IsInit());
    // The offset is the block's z less the player's: 0 - 60 = -60.
    EXPECT_FLOAT_EQ(block->GetZOffset(), -60.0f);
    player->GetTransform().SetPosition({0, 0, 60.5f});
    game->Step(2);
    EXPECT_FALSE(block->IsInit()) << "more than 60 units past a block 20 long";

    GameObject* returned = nullptr;
    auto sub = EnvBlock::envBlockReturned.Subscribe([&](GameObject* g) { returned = g; });
    ASSERT_TRUE(env->Enqueue(go));
    // One reset has to do two things: raise the event with this object and take it out of the
    // queue.
    block->ResetToDefaults();
    // The event is static and the handler holds a reference to a local, so it must be detached
    // before the test returns.
    EnvBlock::envBlockReturned.Unsubscribe(sub);
    EXPECT_EQ(returned, go);
    EXPECT_TRUE(env->Queue().empty()) << "the pool's reset tells the environment";
    GameManager::Instance()->LocalPlayer = nullptr;
}
