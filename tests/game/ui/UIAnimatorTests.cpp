// Screen animator: first start, enter and exit timings of both open types, off-screen positions,
// interactivity only while open, a fresh enter when re-enabled mid-exit, a return before the
// first start.
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/UIAnimator.h"
#include "tests/game/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using testing_support::GameHarness;

namespace
{
// Runs UIAnimator screens through opening and closing and measures how long each phase takes.
// MakeScreen builds a screen with a background and a container, SecondsUntil steps the game until
// a condition holds, and a listener on the animComplete signal counts finished enters. Exits are
// not counted there: they report through the callback given to ExecuteExitAnim. A test therefore
// waits for the counter first and for its own closed flag afterwards. The counter ignores which
// screen sent the signal, so the tests that use it keep to one screen.
class UIAnimatorTest : public ::testing::Test
{
protected:
    GameHarness game{{.boot = false}};
    GameObject* canvas = MakeCanvas();
    int enterCompletions = 0;
    // Declared after the counter, so the counter is initialised before the handler can run.
    Connection onComplete{UIAnimator::animComplete, [this](GameObject*) { ++enterCompletions; }};

    /// A screen with a container (anchored at (10, 20)) and a half-dark background.
    UIAnimator* MakeScreen(UIAnimator::OpenType type, UIAnimator::AnimationType dir,
                           const std::function<void(UIAnimator&)>& configure = {})
    {
        UIAnimator* anim = nullptr;
        MakeWidget(canvas,
                   [&](GameObject& go)
                   {
                       auto* bg = MakeWidget(
                           &go,
                           [](GameObject& b) {
                               // The alpha of 0.5 is the value the background has to return to
                               // when the screen opens; closing takes it to 0.
                               b.AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
                           },
                           "BG");
                       auto* box = MakeWidget(
                           &go,
                           [](GameObject& b) {
                               b.GetComponent<ui::RectTransform>()->anchoredPosition = {10, 20};
                           },
                           "Container");
                       anim = go.AddComponent<UIAnimator>();
                       anim->openType = type;
                       anim->animType = dir;
                       anim->focusBG = bg->GetComponent<ui::Image>();
                       anim->MainUIContainer = box->GetComponent<ui::RectTransform>();
                       // This hook runs before the animator initialises itself, so it can set
                       // values that are adjusted at creation, such as a fadeOutSpeed of zero.
                       if (configure)
                       {
                           configure(*anim);
                       }
                   });
        return anim;
    }
    /// Steps until `cond` holds; returns the seconds it took (or -1).
    double SecondsUntil(const std::function<bool()>& cond, double limit = 5.0)
    {
        // Unscaled time is used, and a timeout gives -1, so callers that merely need the condition
        // to hold check for a result above zero.
        double start = Time::UnscaledTime();
        if (!game.StepUntil(cond, Frames(limit)))
        {
            return -1.0;
        }
        return Time::UnscaledTime() - start;
    }
};
} // namespace

TEST_F(UIAnimatorTest, OffScreenPositionPerDirection)
{
    struct Case
    {
        UIAnimator::AnimationType type;
        Vector3 expected;
    };
    // The container rests at (10, 20). Left and right move it by 600 in x: 10 - 600 = -590 and 10
    // + 600 = 610. Top and bottom keep x and put y at 960 + 200 = 1160 or at -200, whatever the
    // resting y is. The scaling type does not move at all.
    const Case cases[] = {
        {UIAnimator::AnimationType::FromTop, {10, 1920 / 2 + 200, 0}},
        {UIAnimator::AnimationType::FromLeft, {-590, 20, 0}},
        {UIAnimator::AnimationType::FromRight, {610, 20, 0}},
        {UIAnimator::AnimationType::FromBottom, {10, -200, 0}},
        {UIAnimator::AnimationType::ScaleSmalToBig, {10, 20, 0}},
    };
    for (const Case& c : cases)
    {
        UIAnimator* anim = MakeScreen(UIAnimator::OpenType::Animate, c.type);
        // The positions are worked out at the first start, so one frame has to pass before they
        // can be read.
        game.Step();
        EXPECT_EQ(anim->defContainerPos, Vector3(10, 20, 0));
        EXPECT_EQ(anim->offScreenPos, c.expected) << static_cast<int>(c.type);
    }
}

TEST_F(UIAnimatorTest, AnimateScreenJumpsClosedThenSlidesInAndBecomesInteractable)
{
    UIAnimator* anim = MakeScreen(UIAnimator::OpenType::Animate, UIAnimator::AnimationType::FromLeft);
    auto* box = anim->MainUIContainer.Get();
    EXPECT_FLOAT_EQ(anim->cg->GetAlpha(), 0.0f) << "closed from creation";
    // After two frames the screen has already jumped to its closed place and begun to slide: the
    // group is visible again, but the container is still near -590 and touches stay off.
    game.Step(2);
    EXPECT_FALSE(anim->cg->interactable);
    EXPECT_FLOAT_EQ(anim->cg->GetAlpha(), 1.0f);
    EXPECT_LT(box->anchoredPosition.x, -500.0f) << "starts off screen to the left";
    EXPECT_FALSE(anim->firstTime);

    double took = SecondsUntil([&] { return enterCompletions == 1; });
    EXPECT_NEAR(took, 0.4, 0.04) << "animSpeed 0.4";
    // The end position is compared exactly, so the slide has to finish on the resting place and
    // not merely near it.
    EXPECT_EQ(box->anchoredPosition, Vector2(10, 20));
    EXPECT_TRUE(anim->cg->interactable);
    EXPECT_FLOAT_EQ(anim->focusBG->color.a, 0.5f) << "background dimmed in to its colour";

    bool closed = false;
    // The exit takes the 0.35 s passed in here and not the 0.4 s of the enter.
    anim->ExecuteExitAnim([&] { closed = true; }, 0.35f);
    EXPECT_FALSE(anim->cg->interactable) << "stops taking touches at once";
    took = SecondsUntil([&] { return closed; });
    EXPECT_NEAR(took, 0.35, 0.03);
    EXPECT_EQ(box->anchoredPosition, Vector2(-590, 20));
    EXPECT_FLOAT_EQ(anim->focusBG->color.a, 0.0f);
}

TEST_F(UIAnimatorTest, FadeScreenWithZeroFadeOutClosesInATenth)
{
    UIAnimator* anim = MakeScreen(UIAnimator::OpenType::Fade, UIAnimator::AnimationType::FromTop,
                                  [](UIAnimator& a)
                                  {
                                      a.fadeOutSpeed = 0.0f;
                                      a.fadeInSpeed = 0.5f;
                                  });
    // Zero is raised to 0.1 during creation, before any frame, so a fade out always has some
    // length.
    EXPECT_FLOAT_EQ(anim->fadeOutSpeed, 0.1f);
    // First start: the exit (fadeOutSpeed) and then the 0.5 s fade in.
    double took = SecondsUntil([&] { return enterCompletions == 1; });
    // The first start plays the exit before the enter: 0.1 s + 0.5 s = 0.6 s.
    EXPECT_NEAR(took, 0.6, 0.05);
    EXPECT_FLOAT_EQ(anim->cg->GetAlpha(), 1.0f);

    bool closed = false;
    anim->ExecuteExitAnim([&] { closed = true; }, 0.35f);
    took = SecondsUntil([&] { return closed; });
    // The exit lasts fadeOutSpeed, 0.1 s, although 0.35 s was asked for, so code that closes a
    // Fade screen has to wait for the callback and not for its own duration.
    EXPECT_NEAR(took, 0.1, 0.03) << "a Fade screen ignores the speed it is given";
    EXPECT_FLOAT_EQ(anim->cg->GetAlpha(), 0.0f);
}

TEST_F(UIAnimatorTest, ScaleScreenScalesContainerAndFadesGroup)
{
    UIAnimator* anim = MakeScreen(UIAnimator::OpenType::Animate, UIAnimator::AnimationType::ScaleSmalToBig);
    Transform& box = anim->MainUIContainer->GetTransform();
    game.Step(2);
    // The container grows from almost nothing, so after two frames its scale is still below a
    // tenth.
    EXPECT_LT(box.GetLocalScale().x, 0.1f);
    ASSERT_GT(SecondsUntil([&] { return enterCompletions == 1; }), 0.0);
    EXPECT_EQ(box.GetLocalScale(), Vector3(1.0f));
    EXPECT_FLOAT_EQ(anim->cg->GetAlpha(), 1.0f);
    bool closed = false;
    anim->ExecuteExitAnim([&] { closed = true; }, 0.35f);
    ASSERT_GT(SecondsUntil([&] { return closed; }), 0.0);
    EXPECT_EQ(box.GetLocalScale(), Vector3(0.0f));
    // The group fades out along with the shrinking container, so both end at zero when the
    // callback comes.
    EXPECT_FLOAT_EQ(anim->cg->GetAlpha(), 0.0f);
}

TEST_F(UIAnimatorTest, ReEnabledDuringExitGetsAFreshEnter)
{
    UIAnimator* anim = MakeScreen(UIAnimator::OpenType::Animate, UIAnimator::AnimationType::FromBottom);
    ASSERT_GT(SecondsUntil([&] { return enterCompletions == 1; }), 0.0);
    bool closed = false;
    anim->ExecuteExitAnim([&] { closed = true; }, 0.35f);
    // Six frames are about 0.1 s of the 0.35 s exit, so the container is on its way out when the
    // object is switched off and on.
    game.Step(6);
    anim->GetGameObject().SetActive(false);
    anim->GetGameObject().SetActive(true);
    double took = SecondsUntil([&] { return enterCompletions == 2; });
    EXPECT_NEAR(took, 0.4, 0.04);
    // The callback of an exit that is cut short is dropped, so a caller must not count on it once
    // the object has been disabled.
    EXPECT_FALSE(closed) << "the interrupted exit never reports";
    EXPECT_EQ(anim->MainUIContainer->anchoredPosition, Vector2(10, 20));
    EXPECT_TRUE(anim->IsOpen());
}

TEST_F(UIAnimatorTest, ReturnedBeforeItsFirstStartStaysClosedAndOpensNextTime)
{
    UIAnimator* anim = MakeScreen(UIAnimator::OpenType::Animate, UIAnimator::AnimationType::FromTop);
    bool closed = false;
    anim->ExecuteExitAnim([&] { closed = true; }, 0.35f); // same frame it was taken
    double took = SecondsUntil([&] { return closed; });
    EXPECT_NEAR(took, 0.35, 0.03);
    // An exit requested before the first start replaces the opening: the callback still comes
    // after 0.35 s, but no enter is played or reported.
    EXPECT_EQ(enterCompletions, 0);
    anim->GetGameObject().SetActive(false);
    anim->GetGameObject().SetActive(true);
    EXPECT_GT(SecondsUntil([&] { return enterCompletions == 1; }), 0.0) << "the next enabling opens it";
}

TEST_F(UIAnimatorTest, ScreenWithoutContainerKeepsItsTimings)
{
    UIAnimator* anim = nullptr;
    // Neither a container nor a background is set, so the animator has nothing to move or dim. It
    // must still raise the signal and call back on time, because other code waits for both.
    MakeWidget(canvas, [&](GameObject& go) { anim = go.AddComponent<UIAnimator>(); });
    ASSERT_GT(SecondsUntil([&] { return enterCompletions == 1; }), 0.0);
    bool closed = false;
    anim->ExecuteExitAnim([&] { closed = true; }, 0.35f);
    EXPECT_NEAR(SecondsUntil([&] { return closed; }), 0.35, 0.03);
}
