// Enter animator: durations by speed and kind, the delay with a hidden group, FadeOut without a
// group, the completion event and the automatic return to the pool.
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/ui/UIComponentEnterAnimator.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using testing_support::GameHarness;
using Enter = UIComponentEnterAnimator;

namespace
{
// Plays each kind of enter motion once and checks when it ends and in what state it leaves the
// widget. Make builds a widget at (30, 40), with or without a canvas group, and configures the
// animator before it starts. A listener on enterAnimComplete stores the object and the time of
// every completion, and the tests step until that list is no longer empty. The last test uses a
// pooled prefab to follow an item from being taken to its automatic return.
class EnterAnimatorTest : public ::testing::Test
{
protected:
    GameHarness game{{.boot = false}};
    GameObject* canvas = MakeCanvas();
    // The time is stored when the signal arrives, so durations are measured at the event itself
    // and not at the end of the stepping.
    std::vector<std::pair<GameObject*, double>> completions;
    Connection c{Enter::enterAnimComplete,
                 [this](GameObject* go) { completions.emplace_back(go, Time::UnscaledTime()); }};

    Enter* Make(bool withGroup, const std::function<void(Enter&)>& configure)
    {
        Enter* anim = nullptr;
        MakeWidget(canvas,
                   [&](GameObject& go)
                   {
                       go.GetComponent<ui::RectTransform>()->anchoredPosition = {30, 40};
                       if (withGroup)
                       {
                           go.AddComponent<ui::CanvasGroup>();
                       }
                       anim = go.AddComponent<Enter>();
                       configure(*anim);
                   });
        return anim;
    }
};
} // namespace

TEST_F(EnterAnimatorTest, MotionsEndAfterTheirDurationAtTheirEndState)
{
    struct Case
    {
        Enter::AnimType type;
        Enter::AnimSpeed speed;
        double seconds;
        Vector2 endPos;
        float endAlpha;
    };
    // The two scaling kinds take half as long as the others: 0.25 s against 0.5 s at Fast. Moves
    // cover 100 units from (30, 40), so MovingUp ends at y 140 and MovingLeft at x -70.
    // FadeOutAfterMoving still has alpha 1 at its end, because its completion is raised after the
    // move and before the fade.
    const Case cases[] = {
        {Enter::AnimType::BigToNormal, Enter::AnimSpeed::Fast, 0.25, {30, 40}, 1},
        {Enter::AnimType::SmallToNormal, Enter::AnimSpeed::Slow, 1.0, {30, 40}, 1},
        {Enter::AnimType::FadeOutMovingUp, Enter::AnimSpeed::Fast, 0.5, {30, 140}, 0},
        {Enter::AnimType::FadeInFromUp, Enter::AnimSpeed::Normal, 1.0, {30, 40}, 1},
        {Enter::AnimType::FadeInFromDown, Enter::AnimSpeed::Normal, 1.0, {30, 40}, 1},
        {Enter::AnimType::FadeInFromLeft, Enter::AnimSpeed::Fast, 0.5, {30, 40}, 1},
        {Enter::AnimType::FadeInFromRight, Enter::AnimSpeed::Fast, 0.5, {30, 40}, 1},
        {Enter::AnimType::FadeOut, Enter::AnimSpeed::Normal, 1.0, {30, 40}, 0},
        {Enter::AnimType::FadeOutMovingLeft, Enter::AnimSpeed::Fast, 0.5, {-70, 40}, 0},
        {Enter::AnimType::FadeOutMovingRight, Enter::AnimSpeed::Fast, 0.5, {130, 40}, 0},
        {Enter::AnimType::FadeOutMovingDown, Enter::AnimSpeed::Fast, 0.5, {30, -60}, 0},
        {Enter::AnimType::FadeOutAfterMoving, Enter::AnimSpeed::Fast, 0.5, {130, 140}, 1},
    };
    for (const Case& k : cases)
    {
        // Widgets of earlier cases stay on the canvas, so the list is emptied for each case, and
        // the object check below makes sure the completion belongs to the new widget.
        completions.clear();
        double t0 = Time::UnscaledTime();
        Enter* anim = Make(true,
                           [&](Enter& a)
                           {
                               a.animType = k.type;
                               a.animSpeed = k.speed;
                           });
        ASSERT_TRUE(game.StepUntil([&] { return !completions.empty(); }, 200)) << static_cast<int>(k.type);
        EXPECT_NEAR(completions[0].second - t0, k.seconds, 0.03) << static_cast<int>(k.type);
        EXPECT_EQ(completions[0].first, &anim->GetGameObject());
        EXPECT_EQ(anim->GetGameObject().GetComponent<ui::RectTransform>()->anchoredPosition, k.endPos)
            << static_cast<int>(k.type);
        EXPECT_NEAR(anim->CG->GetAlpha(), k.endAlpha, 1e-4f) << static_cast<int>(k.type);
        // The scale must be back to 1 for every kind, which matters most for the two that start
        // larger or smaller.
        EXPECT_EQ(anim->GetTransform().GetLocalScale(), Vector3(1.0f));
    }
}

TEST_F(EnterAnimatorTest, DelayedMotionStaysInvisibleThenPlays)
{
    Enter* anim = Make(true,
                       [](Enter& a)
                       {
                           a.animType = Enter::AnimType::FadeInFromDown;
                           a.animDelay = 0.5f;
                       });
    // 0.48 s is just short of the 0.5 s delay. The group has to stay at alpha 0 until then, or the
    // widget would show at its resting place before the motion begins.
    game.Step(Frames(0.48));
    EXPECT_FLOAT_EQ(anim->CG->GetAlpha(), 0.0f);
    // At 0.78 s in total the fade in is 0.28 s old and must have become visible.
    game.Step(Frames(0.3));
    EXPECT_GT(anim->CG->GetAlpha(), 0.0f);
    ASSERT_TRUE(game.StepUntil([&] { return !completions.empty(); }, 120));
}

TEST_F(EnterAnimatorTest, FadeOutWithoutAGroupNeverEnds)
{
    Make(false,
         [](Enter& a)
         {
             a.animType = Enter::AnimType::FadeOut;
             a.animSpeed = Enter::AnimSpeed::Fast;
         });
    // At Fast a fade would end after 0.5 s, so 120 frames, about 2 s, are ample. With no group to
    // fade, no completion is raised, and a listener would wait in vain.
    game.Step(120);
    EXPECT_TRUE(completions.empty());
}

TEST_F(EnterAnimatorTest, AutoReturnGivesTheItemBackAfterTheMotion)
{
    Resources::RegisterPrefab("Test/UI_Popup",
                              [](GameObject& root)
                              {
                                  root.SetTag("UI");
                                  root.AddComponent<PoolItem>();
                                  // The prefab is built without MakeWidget, so it has to add the
                                  // RectTransform that the motion moves.
                                  root.AddComponent<ui::RectTransform>();
                                  root.AddComponent<ui::CanvasGroup>();
                                  auto* e = root.AddComponent<Enter>();
                                  e->animType = Enter::AnimType::FadeOutAfterMoving;
                                  e->animSpeed = Enter::AnimSpeed::Fast;
                                  e->isAutoReturnToPoolAfterAnim = true;
                              });
    auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
    pool->AddAsset("Test/UI_Popup");
    bool ready = false;
    pool->Init([&] { ready = true; });
    ASSERT_TRUE(game.StepUntil([&] { return ready; }, 20));

    GameObject* item = pool->GetItemFromPool(GameTags::UI, "UI_Popup");
    // The pool has to hand out an item before the timing starts, since the checks below follow
    // this very object.
    ASSERT_NE(item, nullptr);
    double t0 = Time::UnscaledTime();
    ASSERT_TRUE(game.StepUntil([&] { return !completions.empty(); }, 120));
    // The signal marks the end of the move at 0.5 s. A listener must not treat the item as
    // returned then, because it is still fading and outside the free set.
    EXPECT_NEAR(completions[0].second - t0, 0.5, 0.03) << "raised when the move ends";
    EXPECT_FALSE(pool->IsInFreeSet(item)) << "then fades for 0.25 s";
    ASSERT_TRUE(game.StepUntil([&] { return pool->IsInFreeSet(item); }, 60));
    // The return comes after both parts: 0.5 s of moving + 0.25 s of fading = 0.75 s from the
    // moment the item was taken.
    EXPECT_NEAR(Time::UnscaledTime() - t0, 0.75, 0.04);
}
