// Component animator: slide timings and positions, the pool's exit, off screen while disabled,
// and the endless motions' shapes in time (pulse period, press-release cycle, interval shake,
// pausing).
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIComponentAnimator.h"
#include "tests/game/ui/UiTestScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using namespace ui_test;
using testing_support::GameHarness;
using Anim = UIComponentAnimator;

namespace
{
// Samples UIComponentAnimator over time, both its one-time slides and its endless motions. Make
// places a widget at (30, 40), configures the animator and returns it; the slide tests then step
// to just before and just after the expected end. For the endless motions, Sample records one
// value a frame and ValueAt looks up the value at a given moment, so a motion's shape can be
// checked against its period. Slides answer an exit request through a callback, while a continuous
// motion never does.
class UIComponentAnimatorTest : public ::testing::Test
{
protected:
    GameHarness game{{.boot = false}};
    GameObject* canvas = MakeCanvas();

    Anim* Make(const std::function<void(Anim&)>& configure)
    {
        Anim* anim = nullptr;
        MakeWidget(canvas,
                   [&](GameObject& go)
                   {
                       // This placement differs from defaultPos in the tests on purpose: it shows
                       // which of the two positions the animator uses.
                       go.GetComponent<ui::RectTransform>()->anchoredPosition = {30, 40};
                       anim = go.AddComponent<Anim>();
                       configure(*anim);
                   });
        return anim;
    }
    /// Samples `value` once per frame for `seconds`; returns (time since the first sample, value).
    std::vector<std::pair<double, float>> Sample(double seconds, const std::function<float()>& value)
    {
        std::vector<std::pair<double, float>> out;
        // The clock is read before the first step, so the first pair carries the time of one frame
        // and not zero.
        double t0 = Time::UnscaledTime();
        for (int i = 0; i < Frames(seconds); ++i)
        {
            game.Step();
            out.emplace_back(Time::UnscaledTime() - t0, value());
        }
        return out;
    }
    static float ValueAt(const std::vector<std::pair<double, float>>& s, double t)
    {
        // Gives the first sample at or after t, and the last one when t lies past the end. The
        // search relies on the times rising, and the list must not be empty.
        auto it = std::lower_bound(s.begin(), s.end(), t, [](const auto& p, double v) { return p.first < v; });
        return it == s.end() ? s.back().second : it->second;
    }
};
} // namespace

TEST_F(UIComponentAnimatorTest, SlideEntersFromItsEdgeOverHalfItsSpeed)
{
    struct Case
    {
        Anim::AnimType type;
        Anim::AnimSpeed speed;
        Vector2 offScreen;
        double seconds;
    };
    // The places follow from the defaultPos of (100, 50). Sideways slides start 600 away: 100 -
    // 600 = -500 for SlideRight and 100 + 600 = 700 for SlideLeft. SlideDown starts at y 960 + 200
    // = 1160 and SlideUp at -200, both with x unchanged.
    const Case cases[] = {
        {Anim::AnimType::SlideDown, Anim::AnimSpeed::Fast, {100, 1160}, 0.5},
        {Anim::AnimType::SlideUp, Anim::AnimSpeed::Normal, {100, -200}, 1.0},
        {Anim::AnimType::SlideRight, Anim::AnimSpeed::Slow, {-500, 50}, 2.0},
        {Anim::AnimType::SlideLeft, Anim::AnimSpeed::Normal, {700, 50}, 1.0},
    };
    for (const Case& c : cases)
    {
        Anim* anim = Make(
            [&](Anim& a)
            {
                a.animType = c.type;
                a.animSpeed = c.speed;
                a.defaultPos = {100, 50, 0};
            });
        auto& rt = *anim->GetGameObject().GetComponent<ui::RectTransform>();
        game.Step(2);
        EXPECT_EQ(anim->offScreenPos, Vector3(c.offScreen, 0));
        // The widget's own placement is stored in defPos, but the slide ends at defaultPos, as the
        // checks below show.
        EXPECT_EQ(anim->defPos, Vector3(30, 40, 0)) << "the anchored position at the first start";
        EXPECT_NE(rt.anchoredPosition, Vector2(100, 50));
        // With the two frames above this makes two frames less than the full duration, and the
        // next four go two past it. For 0.5 s that means still moving at frame 28 and arrived by
        // frame 32.
        game.Step(Frames(c.seconds) - 4);
        EXPECT_NE(rt.anchoredPosition, Vector2(100, 50)) << "still moving";
        game.Step(4);
        EXPECT_EQ(rt.anchoredPosition, Vector2(100, 50));
        EXPECT_FALSE(anim->isFirst);
    }
}

TEST_F(UIComponentAnimatorTest, ExitSlidesOutThenCallsBackAndDisabledWaitsOffScreen)
{
    Anim* anim = Make(
        [](Anim& a)
        {
            a.animType = Anim::AnimType::SlideLeft;
            a.animSpeed = Anim::AnimSpeed::Fast;
        });
    auto& rt = *anim->GetGameObject().GetComponent<ui::RectTransform>();
    game.Step(Frames(0.6));
    // defaultPos was not set, so the slide ends at (0, 0) and not at the (30, 40) the widget was
    // placed at.
    EXPECT_EQ(rt.anchoredPosition, Vector2(0, 0));
    bool called = false;
    anim->ExecuteAnimExit([&] { called = true; }, 0.3f);
    // The exit lasts 0.3 s, about 18 frames: no callback after 16, but it must have come after 19.
    game.Step(Frames(0.3) - 2);
    EXPECT_FALSE(called);
    game.Step(3);
    EXPECT_TRUE(called);
    EXPECT_EQ(rt.anchoredPosition, Vector2(600, 0));

    game.Step(); // re-enabling slides in again
    anim->GetGameObject().SetActive(false);
    EXPECT_EQ(rt.anchoredPosition, Vector2(600, 0));
    anim->GetGameObject().SetActive(true);
    game.Step(Frames(0.6));
    EXPECT_EQ(rt.anchoredPosition, Vector2(0, 0));
    anim->GetGameObject().SetActive(false);
    // No frame is stepped after disabling, so the jump to the off-screen place is immediate. The
    // next enabling can then slide in without first flashing at the resting place.
    EXPECT_EQ(rt.anchoredPosition, Vector2(600, 0)) << "off screen while disabled";
}

TEST_F(UIComponentAnimatorTest, ContinuousWidgetNeverAnswersTheExit)
{
    Anim* anim = Make([](Anim& a) { a.animType = Anim::AnimType::Continuous; });
    bool called = false;
    anim->ExecuteAnimExit([&] { called = true; }, 0.3f);
    // 60 frames are about 1 s, more than three times the 0.3 s asked for. Code that waits for this
    // callback on a continuous widget would wait for ever.
    game.Step(60);
    EXPECT_FALSE(called);
}

TEST_F(UIComponentAnimatorTest, SinScalePulsesBetweenOneAndPeakWithPeriodPiOverThree)
{
    Anim* anim = Make(
        [](Anim& a)
        {
            a.animType = Anim::AnimType::Continuous;
            a.contAnimType = Anim::ContinuousAnimType::SinScale;
        });
    auto s = Sample(3.0, [&] { return anim->GetTransform().GetLocalScale().x; });
    // The comparison looks at the value alone; comparing whole pairs would order them by time
    // first and find the first and last samples.
    auto [lo, hi] = std::minmax_element(s.begin(), s.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_NEAR(hi->second, 1.2f, 0.005f);
    EXPECT_NEAR(lo->second, 1.0f, 0.01f);
    // The shape repeats every π/3 s.
    const double period = std::acos(-1.0) / 3.0;
    // The latest lookup is at about 1.8 + 1.05 = 2.85 s, inside the 3 s recorded, so ValueAt never
    // falls back to the last sample.
    for (double t = 0.2; t < 1.8; t += 0.1)
    {
        EXPECT_NEAR(ValueAt(s, t), ValueAt(s, t + period), 0.02f) << t;
    }
}

TEST_F(UIComponentAnimatorTest, PressReleaseCyclesEveryTwoSeconds)
{
    Anim* anim = Make(
        [](Anim& a)
        {
            a.animType = Anim::AnimType::Continuous;
            a.contAnimType = Anim::ContinuousAnimType::PressRelease;
        });
    // A cycle has four parts of 0.5 s: rest, press, hold and release. 4.3 s covers two full
    // cycles, so 3.1 s is 1.1 s into the second one, in its hold.
    auto s = Sample(4.3, [&] { return anim->GetTransform().GetLocalScale().x; });
    EXPECT_FLOAT_EQ(ValueAt(s, 0.4), 1.0f) << "rest 0.5 s";
    EXPECT_LT(ValueAt(s, 0.8), 0.95f) << "pressing";
    EXPECT_NEAR(ValueAt(s, 1.05), 0.8f, 0.005f) << "pressed in 0.5 s";
    EXPECT_NEAR(ValueAt(s, 1.4), 0.8f, 0.005f) << "held 0.5 s";
    // 1.75 s is halfway through the release from 1.5 s to 2.0 s, so a linear motion gives 0.8 +
    // 0.2 / 2 = 0.9.
    EXPECT_NEAR(ValueAt(s, 1.75), 0.9f, 0.02f) << "released linearly";
    EXPECT_NEAR(ValueAt(s, 2.05), 1.0f, 0.005f);
    EXPECT_NEAR(ValueAt(s, 3.1), 0.8f, 0.01f) << "the next cycle";
    EXPECT_NEAR(ValueAt(s, 4.1), 1.0f, 0.01f);
}

TEST_F(UIComponentAnimatorTest, IntervalShakeShrinksRestsAndRepeats)
{
    Anim* anim = Make(
        [](Anim& a)
        {
            a.animType = Anim::AnimType::Continuous;
            a.contAnimType = Anim::ContinuousAnimType::IntervalShake;
        });
    auto angle = [&]
    {
        float z = anim->GetTransform().GetLocalEulerAngles().z;
        // Turns an angle from 0 to 360 into one around zero, so a tilt of -10 that reads as 350 is
        // not taken for a large swing.
        return z > 180.0f ? z - 360.0f : z;
    };
    auto s = Sample(4.2, angle);
    auto maxAbs = [&](double from, double to)
    {
        float m = 0;
        for (auto& [t, v] : s)
        {
            // The window includes its start but not its end, and the largest swing to either side
            // counts.
            if (t >= from && t < to)
            {
                m = std::max(m, std::abs(v));
            }
        }
        return m;
    };
    EXPECT_LE(maxAbs(0, 4.2), 15.0f + 1e-3f);
    EXPECT_GT(maxAbs(0, 0.2), 10.0f);
    // Comparing the first and last fifth of the one-second shake shows the decay without depending
    // on single angles. The windows leave a little room around 1 s and 2 s, where shake and rest
    // meet.
    EXPECT_LT(maxAbs(0.8, 0.98), maxAbs(0, 0.2) * 0.3f) << "the amplitude shrinks";
    EXPECT_LT(maxAbs(1.05, 1.95), 1e-3f) << "rests for ShakeInterval";
    EXPECT_GT(maxAbs(2.05, 2.3), 10.0f) << "and shakes again";
}

TEST_F(UIComponentAnimatorTest, PauseFreezesTheMotionWhereItIs)
{
    Anim* anim = Make(
        [](Anim& a)
        {
            a.animType = Anim::AnimType::Continuous;
            a.contAnimType = Anim::ContinuousAnimType::RotateRight;
        });
    game.Step(30);
    float z = anim->GetTransform().GetLocalEulerAngles().z;
    // Turning right lowers z, so half a second at 100 degrees a second reads as about 310, and 360
    // - 310 = 50.
    EXPECT_NEAR(360.0f - z, 50.0f, 2.0f) << "100 degrees a second";
    anim->pauseAnimContinuous = true;
    game.Step(30);
    EXPECT_FLOAT_EQ(anim->GetTransform().GetLocalEulerAngles().z, z);
    anim->pauseAnimContinuous = false;
    game.Step(30);
    // The paused half second adds nothing: the angle goes on from 50 to 100 and does not jump to
    // 150.
    EXPECT_NEAR(360.0f - anim->GetTransform().GetLocalEulerAngles().z, 100.0f, 2.0f);
}

TEST_F(UIComponentAnimatorTest, RepeatedFadeInStartsBelowAndFadesEachCycle)
{
    Anim* anim = nullptr;
    MakeWidget(canvas,
               [&](GameObject& go)
               {
                   go.GetComponent<ui::RectTransform>()->anchoredPosition = {30, 40};
                   go.AddComponent<ui::CanvasGroup>();
                   anim = go.AddComponent<Anim>();
                   anim->animType = Anim::AnimType::Continuous;
                   anim->contAnimType = Anim::ContinuousAnimType::FadeInFromDownRepeat;
                   anim->animDelay = 0.5f;
               });
    auto& rt = *anim->GetGameObject().GetComponent<ui::RectTransform>();
    game.Step(Frames(0.45));
    EXPECT_EQ(rt.anchoredPosition, Vector2(30, 40)) << "waits animDelay";
    // At 0.55 s the first cycle is 0.05 s old, so the widget has jumped from its resting height of
    // 40 to below zero and is almost invisible.
    game.Step(Frames(0.1));
    EXPECT_LT(rt.anchoredPosition.y, 0.0f);
    EXPECT_LT(anim->CG->GetAlpha(), 0.2f);
    game.Step(Frames(0.9)); // 1.45 s: the first cycle (1 s from 0.5 s) is nearly over
    EXPECT_GT(rt.anchoredPosition.y, 30.0f);
    EXPECT_GT(anim->CG->GetAlpha(), 0.9f);
    game.Step(Frames(0.15)); // 1.6 s: the next cycle began at 1.5 s, below and faded out again
    EXPECT_LT(rt.anchoredPosition.y, 0.0f) << "a new cycle has begun below";
    // A cycle starts 100 below the resting height, so y can be no lower than 40 - 100 = -60.
    EXPECT_GE(rt.anchoredPosition.y, -60.0f);
    EXPECT_LT(anim->CG->GetAlpha(), 0.5f) << "and fades in again";
}
