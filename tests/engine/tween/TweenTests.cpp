// The easing curves and the tweening service: end values, delays, clocks, loops, killing,
// destroyed targets and callbacks that start new tweens.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace engine;
using ::testing::ElementsAre;

namespace
{

TEST(Ease, EveryCurveIsExactlyZeroAtZeroAndOneAtOne)
{
    // Count marks the end of the enum, so a curve added before it is checked here without touching
    // the test.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i)
    {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The comparisons are exact on purpose: a curve that ended a rounding error away from 1
        // could leave a tween short of its end value.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << "progress is clamped";
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // Starts at a value the loop never reaches, so a parser that returned true without writing
        // its result would be caught.
        Ease parsed = Ease::Count;
        ASSERT_TRUE(ParseEase(EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
    Ease unused;
    EXPECT_FALSE(ParseEase("Wobble", unused));
    EXPECT_EQ(EaseName(Ease::Count), "?");
}

TEST(Ease, CurvesHaveTheirShapeInBetween)
{
    struct Case
    {
        Ease ease;
        float t, expected;
    };
    // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutCubic
    // at 0.25 is 4 * 0.25^3 = 0.0625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutCubic, 0.25f, 0.0625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Setters can therefore receive values outside the range between start and end while these
    // curves run.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "back curves overshoot";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

// Gives each test its own engine and tween service. The static Tweens calls work through that
// service, and time moves only when Step is called.
class Tweening : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override
    {
        // The process id and test name in the folder name keep tests that run at the same time in
        // separate processes out of each other's data.
        m_dir =
            std::filesystem::temp_directory_path() / ("swarmline-tween-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<Engine>(settings);
        m_tweens = std::make_unique<TweenService>(*m_engine);
    }
    void TearDown() override
    {
        // The service was built on a reference to the engine, so it has to be destroyed first.
        m_tweens.reset();
        m_engine.reset();
        std::filesystem::remove_all(m_dir);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame time is fixed, so durations turn into frame counts: 0.5 s is 30 frames and
            // 0.25 s is 15.
            m_engine->Step(kFrame);
        }
    }
    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<TweenService> m_tweens;
};

TEST_F(Tweening, AValueTweenEndsExactlyOnItsEndValueAfterItsDuration)
{
    // The back and elastic curves leave the range on the way, so they check that the last write is
    // the end value itself.
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBounce, Ease::InOutElastic})
    {
        SCOPED_TRACE(std::string(EaseName(ease)));
        std::vector<float> values;
        int completions = 0;
        Tween tween = Tweens::Value(2.0f, 10.0f, 0.5f, [&](float v) { values.push_back(v); })
                          .SetEase(ease)
                          .OnComplete([&] { ++completions; });
        // 29 of the 30 frames: the tween must still be running one frame before its end, which the
        // next single step reaches.
        Step(29);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        Step();
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, 1);
        // 30 writes in 30 frames also means that creating the tween writes nothing by itself.
        ASSERT_EQ(values.size(), 30u) << "one write per frame";
        EXPECT_EQ(values.back(), 10.0f);
        Step(3);
        EXPECT_EQ(values.size(), 30u) << "an ended tween writes no more";
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(Tweening, MoveScaleAndRotateTweensEndOnTheirTargets)
{
    Transform& t = GameObject::Create("Mover")->GetTransform();
    t.SetPosition({1, 0, 0});
    Tweens::Move(t, {1, 5, 10}, 0.25f);
    Tweens::Scale(t, {2, 2, 2}, 0.25f);
    Tweens::Rotate(t, {0, 90, 0}, 0.25f);
    // 8 of 15 frames, so the move must be strictly between its start and its target.
    Step(8);
    EXPECT_GT(t.GetPosition().z, 0.0f);
    EXPECT_LT(t.GetPosition().z, 10.0f);
    Step(7);
    EXPECT_EQ(t.GetPosition(), Vector3(1, 5, 10));
    EXPECT_EQ(t.GetLocalScale(), Vector3(2, 2, 2));
    // A turn of 90 degrees about Y takes forward from +Z to +X. Rotation involves trigonometry, so
    // this check allows a rounding error where position and scale must match exactly.
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(Tweening, ADelayHoldsTheTweenAndTheStartValueIsReadWhenItEnds)
{
    float value = 0.0f;
    int writes = 0;
    Tweens::To([&] { return value; },
               [&](float v)
               {
                   value = v;
                   ++writes;
               },
               1.0f, 0.5f)
        .SetDelay(0.25f);
    // The delay of 0.25 s lasts 15 frames, so this stops one frame short of its end.
    Step(14);
    EXPECT_EQ(writes, 0) << "nothing is written during the delay";
    value = 0.5f; // the start value is read when the delay ends
    Step(1);
    EXPECT_EQ(writes, 1) << "the tween starts in the frame its delay ends";
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Step(15);
    // Halfway from 0.5 to 1 is 0.75. Had the start value been read at creation, when it was 0,
    // this would be 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    Step(15);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(Tweening, RealTimeTweensRunWhileGameTimeIsPaused)
{
    // At scale 0 game time stands still, so only the tweens marked with SetRealTime can advance.
    Time::SetTimeScale(0.0f);
    float game = 0.0f, real = 0.0f;
    bool delayedGame = false, delayedReal = false;
    Tweens::Value(0, 1, 0.5f, [&](float v) { game = v; });
    Tweens::Value(0, 1, 0.5f, [&](float v) { real = v; }).SetRealTime();
    Tweens::DelayedCall(0.1f, [&] { delayedGame = true; });
    Tweens::DelayedCall(0.1f, [&] { delayedReal = true; }).SetRealTime();
    Step(30);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(delayedGame);
    EXPECT_TRUE(delayedReal);
    Time::SetTimeScale(2.0f);
    // At double speed 15 frames bring 0.5 s of game time, the full duration of the tween that was
    // held at 0.
    Step(15);
    EXPECT_EQ(game, 1.0f) << "twice as fast once the game runs again";
    EXPECT_TRUE(delayedGame);
}

TEST_F(Tweening, LoopsRestartOrYoyoAndEndOnTheLastPlay)
{
    // SetLoops counts plays in total, not repeats after the first. With yoyo every second play
    // runs backward, so two plays end at 0 and three end at 1.
    struct Case
    {
        LoopType type;
        int loops;
        float mid, end; // value a quarter of the way into the last play, and at the end
    };
    for (Case c : {Case{LoopType::Restart, 3, 0.25f, 1.0f}, Case{LoopType::Yoyo, 2, 0.75f, 0.0f},
                   Case{LoopType::Yoyo, 3, 0.25f, 1.0f}})
    {
        SCOPED_TRACE(::testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops);
        float value = -1;
        int completions = 0;
        Tweens::Value(0, 1, 0.5f, [&](float v) { value = v; })
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        // Skips all plays but the last, then adds 15 / 2 + 1 = 8 frames by integer division. 8 /
        // 30 = 0.2667 is within the 0.02 tolerance of 0.25, or of 0.75 when running backward.
        Step(30 * (c.loops - 1) + 15 / 2 + 1); // 8 frames into the last play: 0.2667 of it
        EXPECT_NEAR(value, c.mid, 0.02f);
        EXPECT_EQ(completions, 0);
        Step(30 - 8);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completions, 1);
    }
    float endless = 0;
    // A negative count loops without end. 600 frames hold 100 plays of 6 frames, after which only
    // Kill stops it.
    Tween forever = Tweens::Value(0, 1, 0.1f, [&](float v) { endless = v; }).SetLoops(-1, LoopType::Yoyo);
    Step(600);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(Tweening, KillTweensOfEndsEveryTweenOfTheTargetWithOrWithoutCompleting)
{
    for (bool complete : {false, true})
    {
        SCOPED_TRACE(complete ? "with complete" : "without complete");
        GameObject* object = GameObject::Create("Target");
        Transform& t = object->GetTransform();
        int completions = 0, otherCompletions = 0;
        Tweens::LocalMove(t, {0, 0, 8}, 1.0f).OnComplete([&] { ++completions; });
        // A value tween knows only its setter, so SetTarget ties it to the transform; without it
        // KillTweensOf would find just the move.
        Tweens::Value(0, 4, 1.0f,
                      [&](float v) {
                          t.SetLocalScale({v, v, v});
                      })
            .SetTarget(&t)
            .OnComplete([&] { ++completions; });
        Tweens::DelayedCall(1.0f, [&] { ++otherCompletions; });
        Step(30);
        // Returns how many tweens it ended. With complete set, the end values are written and
        // OnComplete runs inside this call, as the checks below come before another frame.
        EXPECT_EQ(Tweens::KillTweensOf(&t, complete), 2);
        if (complete)
        {
            EXPECT_EQ(t.GetLocalPosition(), Vector3(0, 0, 8));
            EXPECT_EQ(t.GetLocalScale(), Vector3(4, 4, 4));
            EXPECT_EQ(completions, 2);
        }
        else
        {
            EXPECT_NEAR(t.GetLocalPosition().z, 4.0f, 0.01f);
            EXPECT_EQ(completions, 0);
        }
        const Vector3 atKill = t.GetLocalPosition();
        // 30 + 40 frames pass the one second duration, so a tween that had survived the kill would
        // have moved the object, and the untargeted delayed call has had time to fire.
        Step(40);
        EXPECT_EQ(t.GetLocalPosition(), atKill);
        EXPECT_EQ(otherCompletions, 1) << "tweens of other targets go on";
        EXPECT_EQ(Tweens::KillTweensOf(&t), 0);
        // Destruction takes effect during the next step, so one frame is stepped before the second
        // round creates its own object.
        Object::Destroy(object);
        Step();
    }
}

TEST_F(Tweening, ATweenWhoseTargetIsDestroyedEndsSilently)
{
    GameObject* object = GameObject::Create("Doomed");
    int completions = 0;
    Tween move = Tweens::Move(object->GetTransform(), {0, 0, 5}, 1.0f).OnComplete([&] { ++completions; });
    Tween spin = Tweens::Rotate(object->GetTransform(), {0, 180, 0}, 1.0f);
    Step(10);
    Object::Destroy(object);
    LogCapture log;
    Step(); // the object goes at the end of this frame
    EXPECT_TRUE(move.IsActive()) << "ends at the next step";
    move.Kill(true); // completing after the target has gone must not touch it
    EXPECT_FALSE(move.IsActive());
    // Enough frames for the full second: the rotation, which was not killed by hand, must have
    // ended by itself and without a log message.
    Step(70);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Tweening, AnOnCompleteThatStartsANewTweenDoesNotStepAnySlotTwice)
{
    // Several chains, so that completed slots are freed and handed out again while stepping.
    std::vector<int> writesThisFrame(4, 0);
    // Sized once and never grown, because each starter calls itself through its element in this
    // vector.
    std::vector<std::function<void()>> starters(4);
    int generations = 0;
    for (int chain = 0; chain < 4; ++chain)
    {
        starters[chain] = [&, chain]
        {
            ++generations;
            // Chain n lasts n + 1 frames, so the chains finish at different times and hand freed
            // slots to one another in changing combinations.
            Tweens::Value(0, 1, kFrame * static_cast<float>(chain + 1), [&, chain](float) { ++writesThisFrame[chain]; })
                .OnComplete([&, chain] { starters[chain](); });
        };
        starters[chain]();
    }
    for (int frame = 0; frame < 24; ++frame)
    {
        std::fill(writesThisFrame.begin(), writesThisFrame.end(), 0);
        Step();
        // Exactly one write per chain and frame: a tween started inside OnComplete waits for the
        // next frame, or its chain would show 2 in this one.
        EXPECT_THAT(writesThisFrame, ElementsAre(1, 1, 1, 1)) << "frame " << frame;
    }
    // Four first starts, then one restart per completed tween in 24 frames: 24 / 1, 24 / 2, 24 / 3
    // and 24 / 4.
    EXPECT_EQ(generations, 4 + 24 + 12 + 8 + 6);
    EXPECT_EQ(Tweens::ActiveCount(), 4u);
    // The chains restart themselves without end and their callbacks refer to local variables, so
    // they are stopped before the test returns.
    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(Tweening, ASetterThatStartsManyTweensIsSafe)
{
    // New tweens grow the service's storage while a tween's own setter is running.
    std::vector<float> seen;
    int created = 0;
    Tweens::Value(0, 1, 0.1f,
                  [&](float v)
                  {
                      for (int i = 0; i < 64; ++i, ++created)
                      {
                          // Ten seconds is far beyond the few frames stepped here, so these calls
                          // only take up storage and never fire.
                          Tweens::DelayedCall(10.0f, [] {});
                      }
                      seen.push_back(v);
                  });
    float begun = -1;
    // The getter starts tweens as well, because it too runs from inside the service, at the moment
    // the start value is read.
    Tweens::To(
        [&]
        {
            for (int i = 0; i < 64; ++i)
            {
                Tweens::DelayedCall(10.0f, [] {});
            }
            return 3.0f;
        },
        [&](float v) { begun = v; }, 3.0f, 0.1f);
    // The tween lasts 6 frames; the seventh shows that it writes no more once it has ended.
    Step(7);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(begun, 3.0f);
    // 64 new tweens for each of the 6 writes. Those started by the getter are not counted here.
    EXPECT_EQ(created, 6 * 64);
}

TEST_F(Tweening, StaleHandlesIgnoreEveryCall)
{
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // Each setter returns a handle even when there is no tween behind it, so a whole chain can be
    // called on an empty one.
    none.SetEase(Ease::InQuad).SetDelay(1).SetLoops(2).OnComplete([] {}).Kill(true);
    int completions = 0;
    Tween done = Tweens::DelayedCall(0.0f, [&] { ++completions; });
    Step();
    EXPECT_EQ(completions, 1);
    // Adds 10 rather than 1, so if the stale handle completed this tween by mistake, the total
    // would be 11 and name the culprit.
    Tween reused = Tweens::DelayedCall(1.0f, [&] { completions += 10; });
    done.Kill(true); // names a slot that may now belong to `reused`
    EXPECT_TRUE(reused.IsActive());
    EXPECT_EQ(completions, 1);
}

} // namespace
