// The object pool: filling over frames, taking and returning, growth, return callbacks and
// actions, the bulk return before a scene load, single-use and parked items, UI items that come
// back only after their exit animation.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIAnimator.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::GameHarness;

namespace
{
// Tests the object pool in a harness that does not boot the game. RegisterPooled installs prefab
// builders, MakePool hands their paths to a new pool and starts it, and Fill steps frames until it
// reports ready; a test then takes and returns items. The calls belong in that order, as the pool
// makes its instances from the registered prefabs. Items carry a counter that shows how many times
// a return has reset them.
struct Resettable : Component, IResetToDefaults
{
    int resets = 0;
    void ResetToDefaults() override { ++resets; }
};

// The last part of the path is the name an item is taken by, so Pool/Gate is taken as Gate.
// configure runs after minCount is set and could override it; extra runs last, when the other
// components are in place.
void RegisterPooled(const std::string& path, const std::string& tag, int minCount,
                    std::function<void(PoolItem&)> configure = {}, std::function<void(GameObject&)> extra = {})
{
    // Captures by copy, since the builder runs later, when the caller's temporary strings and
    // functions are gone.
    Resources::RegisterPrefab(path,
                              [=](GameObject& root)
                              {
                                  root.SetTag(tag);
                                  auto* pi = root.AddComponent<PoolItem>();
                                  pi->minCount = minCount;
                                  if (configure)
                                  {
                                      configure(*pi);
                                  }
                                  root.AddComponent<Resettable>();
                                  if (extra)
                                  {
                                      extra(root);
                                  }
                              });
}

class ObjectPoolTest : public ::testing::Test
{
protected:
    GameHarness game{{.boot = false}};
    ObjectPool* pool = nullptr;
    bool ready = false;

    /// A pool holding the given asset paths, initialised (filling starts at once).
    void MakePool(const std::vector<std::string>& paths)
    {
        GameObject* go = GameObject::Create("ObjectPool");
        pool = go->AddComponent<ObjectPool>();
        for (const std::string& p : paths)
        {
            pool->AddAsset(p);
        }
        pool->Init([this] { ready = true; });
    }
    void Fill()
    {
        // 100 bounds the wait for a pool that does not get ready. A failed ASSERT leaves only this
        // helper, not the calling test, though it marks that test as failed.
        ASSERT_TRUE(game.StepUntil([this] { return ready; }, 100));
    }
};
} // namespace

TEST_F(ObjectPoolTest, FillingWaitsOneFrameAfterEveryFifthInstance)
{
    RegisterPooled("Pool/A", "Misc", 7);
    RegisterPooled("Pool/B", "Misc", 5);
    MakePool({"Pool/A", "Pool/B"});
    // 12 instances: a frame passes after the 1st, the 6th and the 11th.
    std::vector<std::size_t> perFrame{pool->poolItemReferences.size()};
    // Stops at ten entries, so a pool that does not get ready ends in a failed comparison and not
    // in an endless loop.
    while (!ready && perFrame.size() < 10)
    {
        game.Step();
        perFrame.push_back(pool->poolItemReferences.size());
    }
    // The count of five runs on from one asset to the next. With A made first, a count restarted
    // for B would have given 1, 6, 8, 12.
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{1, 6, 11, 12}));
    EXPECT_TRUE(ready);
    for (const auto& ref : pool->poolItemReferences)
    {
        EXPECT_FALSE(ref->ActiveSelf());
        EXPECT_EQ(ref->GetTransform().GetParent(), &pool->GetTransform());
        EXPECT_EQ(ref->GetName().find("(Clone)"), std::string::npos);
    }
}

TEST_F(ObjectPoolTest, TakesFreeInstancesAndGrowsWhenTheSetIsEmpty)
{
    RegisterPooled("Pool/Gate", "Gate", 1);
    RegisterPooled("Pool/Zero", "Misc", 0);
    MakePool({"Pool/Gate", "Pool/Zero"});
    Fill();

    GameObject* first = pool->GetItemFromPool(GameTags::Gate, "Gate");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    // The one instance from the filling is out, so this take has to make another; together they
    // are the 2 references checked below.
    GameObject* second = pool->GetItemFromPool("Gate", "Gate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(pool->poolItemReferences.size(), 2u);

    // minCount 0 makes nothing at start-up but still knows the item.
    EXPECT_NE(pool->GetItemFromPool("Misc", "Zero"), nullptr);

    LogCapture log;
    // A wrong tag and a wrong item name each get their own warning, and both give null.
    EXPECT_EQ(pool->GetItemFromPool("Nope", "Gate"), nullptr);
    EXPECT_EQ(pool->GetItemFromPool("Gate", "Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tag Name does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Item Name does not exist: Nope"));
}

TEST_F(ObjectPoolTest, ReturnRunsTheCallbackOrTheStoredActionOnceAndIgnoresASecondReturn)
{
    RegisterPooled("Pool/Cash", "Pickup", 2);
    MakePool({"Pool/Cash"});
    Fill();

    int actions = 0, callbacks = 0;
    GameObject* a = pool->GetItemFromPool(GameTags::Pickup, "Cash", [&] { ++actions; });
    // Moved out of the pool and away from its origin, so that the zero local position below proves
    // a reset.
    a->GetTransform().SetParent(nullptr);
    a->GetTransform().SetPosition({5, 0, 5});
    pool->ReturnItemToPool(a,
                           [&]
                           {
                               ++callbacks;
                               EXPECT_TRUE(pool->IsInFreeSet(a)) << "the callback runs once the item is back";
                           });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(actions, 0) << "a callback takes the place of the stored action";
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().GetLocalPosition(), Vec3::Zero);
    EXPECT_EQ(a->GetComponent<Resettable>()->resets, 1);

    pool->ReturnItemToPool(a, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1) << "a second return is ignored";
    EXPECT_EQ(a->GetComponent<Resettable>()->resets, 1);

    GameObject* b = pool->GetItemFromPool(GameTags::Pickup, "Cash", [&] { ++actions; });
    pool->ReturnItemToPool(b);
    // Taken without an action this time. Whichever of the two instances comes out, b's old action
    // was used up by its first return, so returning b again leaves the count at 1.
    pool->GetItemFromPool(GameTags::Pickup, "Cash");
    pool->ReturnItemToPool(b);
    EXPECT_EQ(actions, 1) << "the stored action runs once";
}

TEST_F(ObjectPoolTest, BulkReturnKeepsForceReturnOnlyItemsAndDestroysSingleUseOnes)
{
    RegisterPooled("Pool/Keep", "Misc", 1, [](PoolItem& pi) { pi.forceReturnOnly = true; });
    RegisterPooled("Pool/Once", "FX", 1, [](PoolItem& pi) { pi.isSingleUse = true; });
    RegisterPooled("Pool/Park", "Misc", 1, [](PoolItem& pi) { pi.isActiveAfterReturn = true; });
    MakePool({"Pool/Keep", "Pool/Once", "Pool/Park"});
    Fill();

    // Held as Ref, which can report that its object is gone; a plain pointer to the single-use
    // item would dangle after the bulk return.
    Ref<GameObject> keep = pool->GetItemFromPool("Misc", "Keep");
    Ref<GameObject> once = pool->GetItemFromPool("FX", "Once");
    Ref<GameObject> park = pool->GetItemFromPool("Misc", "Park");
    pool->DisablePoolItems();
    game.Step();

    EXPECT_TRUE(keep->ActiveSelf()) << "forceReturnOnly stays where it is";
    EXPECT_FALSE(once.IsValid()) << "single-use items are destroyed";
    ASSERT_TRUE(park.IsValid());
    EXPECT_TRUE(park->ActiveSelf()) << "parked, still active";
    EXPECT_EQ(park->GetTransform().GetLocalPosition(), pool->outOfScreenPos);
    // A parked item counts as free although it is active, so ActiveSelf alone does not tell
    // whether an item is in use.
    EXPECT_TRUE(pool->IsInFreeSet(park.Get()));

    pool->ReturnItemToPool(keep.Get());
    EXPECT_FALSE(keep->ActiveSelf()) << "an explicit return takes it back";
}

TEST_F(ObjectPoolTest, UiItemIsBackOnlyAfterItsExitAnimation)
{
    RegisterPooled("Pool/UI_Panel", "UI", 1, {},
                   [](GameObject& root)
                   {
                       root.AddComponent<ui::CanvasGroup>();
                       root.AddComponent<UIAnimator>();
                   });
    MakePool({"Pool/UI_Panel"});
    Fill();
    int announced = 0;
    Connection c(UIAnimator::uiElementReturnedBack, [&](GameObject*) { ++announced; });

    GameObject* panel = pool->GetItemFromPool(GameTags::UI, "UI_Panel");
    pool->DisablePoolItems();
    // 18 frames at 60 a second are 0.3 s, and the 4 below make 22, about 0.37 s. Until the exit
    // ends the panel is neither free nor hidden, so it is not handed out halfway through.
    game.Step(18); // 0.3 s
    EXPECT_FALSE(pool->IsInFreeSet(panel));
    EXPECT_TRUE(panel->ActiveSelf());
    game.Step(4); // past 0.35 s
    EXPECT_TRUE(pool->IsInFreeSet(panel));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(announced, 1);
    // One reset for the whole return, not one at its start and another at its end.
    EXPECT_EQ(panel->GetComponent<Resettable>()->resets, 1);
}
