// Class-wide events (order, changes during a dispatch, Connection, run reset), frame time and
// the engine-wide random generator.
#include "CoreFixture.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"

#include <climits>
#include <gmock/gmock.h>
#include <memory>
#include <numeric>

using namespace engine;
using coretest::JournalTest;
using ::testing::ElementsAre;

namespace
{

// --- Class-wide events ------------------------------------------------------------------------

/// A raising class with a class-wide event, as game code declares them.
struct Gate
{
    // The event is a function-local static: it is built on the first call, shared by every caller
    // and still there after an engine restart. That lifetime is what makes the reset between runs
    // necessary.
    static Event<int>& onGateEntered()
    {
        static Event<int> event;
        return event;
    }
};

using Events = JournalTest;

TEST_F(Events, HandlersRunInSubscriptionOrderInsideTheRaise)
{
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    for (const char* name : {"a", "b", "c"})
    {
        event.Subscribe([&calls, name](int n, const std::string& s) { calls.push_back(name + std::to_string(n) + s); });
    }
    // Raise returns only after the handlers have run, so the list can be checked on the very next
    // line.
    event.Raise(7, "x");
    EXPECT_THAT(calls, ElementsAre("a7x", "b7x", "c7x"));
    EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST_F(Events, SubscribingAndUnsubscribingDuringADispatchIsSafe)
{
    Event<> event;
    std::vector<std::string> calls;
    // The handlers capture these by reference because Subscribe returns an id only after the
    // lambda has been made; a copy would still hold 0.
    SubscriptionId self = 0, victim = 0;
    bool subscribeOnce = true;
    event.Subscribe(
        [&]
        {
            calls.push_back("first");
            // exchange yields true once and leaves false behind, so only the first Raise adds a
            // handler. Without it every Raise would add another.
            if (std::exchange(subscribeOnce, false))
            {
                event.Subscribe([&] { calls.push_back("added"); }); // first called by the next Raise
            }
        });
    self = event.Subscribe(
        [&]
        {
            calls.push_back("self");
            event.Unsubscribe(self); // removes itself while running
        });
    event.Subscribe(
        [&]
        {
            calls.push_back("remover");
            event.Unsubscribe(victim); // later in this same dispatch
        });
    // Subscribed after the remover, so it is still waiting its turn when it is removed and must
    // not be called even in the first Raise.
    victim = event.Subscribe([&] { calls.push_back("victim"); });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "self", "remover"));

    calls.clear();
    event.Raise();
    // The handler added during the first Raise stands at the end of the list. The remover tries
    // the victim's id again here, which must do no harm.
    EXPECT_THAT(calls, ElementsAre("first", "remover", "added"));
    EXPECT_EQ(event.ListenerCount(), 3u);
    EXPECT_FALSE(event.Unsubscribe(victim)) << "an id is removed only once";

    // A nested Raise sees the same list; clearing inside a dispatch ends every later call.
    calls.clear();
    Event<int> nested;
    nested.Subscribe(
        [&](int depth)
        {
            calls.push_back("outer" + std::to_string(depth));
            // Only the outer call raises again, otherwise the recursion would not end. The order
            // is outer0, then outer1 and inner1 from the nested Raise, then Clear, after which the
            // outer Raise must not go on to inner0.
            if (depth == 0)
            {
                nested.Raise(1);
                nested.Clear();
            }
        });
    nested.Subscribe([&](int depth) { calls.push_back("inner" + std::to_string(depth)); });
    nested.Raise(0);
    EXPECT_THAT(calls, ElementsAre("outer0", "outer1", "inner1"));
    EXPECT_FALSE(nested.HasListeners());
}

// A crowd's handlers leave one by one in any order, some while the event is being raised: the rest
// are still called in subscription order, a handler is let go when it leaves (not when the list
// is next tidied), and an id that left (or never was) is refused.
TEST_F(Events, HandlersLeavingInAnyOrderLeaveTheRestInOrder)
{
    Event<> event;
    std::vector<int> calls;
    std::vector<SubscriptionId> ids;
    // Each handler keeps a copy of this pointer, so its use count is 1 for the test plus one per
    // handler still stored. That reveals whether a removed handler was really destroyed or merely
    // skipped.
    auto held = std::make_shared<int>(0);
    constexpr int kHandlers = 40;
    for (int i = 0; i < kHandlers; ++i)
    {
        ids.push_back(event.Subscribe([&calls, i, held] { calls.push_back(i); }));
    }
    // Raises once and compares both the calls and the listener count with the expected list, so a
    // removed handler that still counts is noticed as well.
    const auto expectCalled = [&](std::vector<int> expected)
    {
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(event.ListenerCount(), expected.size());
    };
    // Every third from the back, then most of the rest from the front: the list is tidied on the way.
    std::vector<int> left(kHandlers);
    std::iota(left.begin(), left.end(), 0);
    // Removes 39, 36 and so on down to 0, which is 14 handlers and leaves 26. A handler's number
    // is also its index in ids, so the values in `left` can be used to look up ids later.
    for (int i = kHandlers - 1; i >= 0; i -= 3)
    {
        EXPECT_TRUE(event.Unsubscribe(ids[static_cast<std::size_t>(i)]));
        EXPECT_FALSE(event.Unsubscribe(ids[static_cast<std::size_t>(i)])) << "left already";
        std::erase(left, i);
    }
    expectCalled(left);
    EXPECT_EQ(held.use_count(), 1 + static_cast<long>(left.size())) << "the handlers that left are let go";
    // Takes the lowest remaining number each time until only 35, 37 and 38 are left.
    while (left.size() > 3)
    {
        EXPECT_TRUE(event.Unsubscribe(ids[static_cast<std::size_t>(left.front())]));
        left.erase(left.begin());
    }
    expectCalled(left);
    // Neither id belongs to a handler: 0 is never handed out here, and the one after the last has
    // not been handed out yet.
    EXPECT_FALSE(event.Unsubscribe(0));
    EXPECT_FALSE(event.Unsubscribe(ids.back() + 1));

    // Leaving during a raise: the one that leaves is let go once the raise is over.
    const int last = left.back();
    SubscriptionId leaver = 0;
    // Runs last, after 35, 37 and 38, and removes both 38 and itself. It holds no copy of the
    // shared pointer, so only the departure of 38 lowers the count, to the test's own reference
    // plus two.
    leaver = event.Subscribe(
        [&]
        {
            event.Unsubscribe(ids[static_cast<std::size_t>(last)]);
            event.Unsubscribe(leaver);
        });
    calls.clear();
    event.Raise();
    EXPECT_EQ(held.use_count(), 1 + 2);
    left.pop_back();
    expectCalled(left);
    event.Clear();
    expectCalled({});
    EXPECT_EQ(held.use_count(), 1);
    // Ids go on counting after Clear and are not reused: the leaver took the one after ids.back(),
    // so this handler gets the next. An old id therefore cannot remove a newer handler.
    EXPECT_EQ(event.Subscribe([&calls] { calls.push_back(-1); }), ids.back() + 2);
    expectCalled({-1});
}

TEST_F(Events, AConnectionUnsubscribesWhenResetMovedOrDestroyed)
{
    Event<int> event;
    int total = 0;
    {
        Connection scoped(event, [&](int n) { total += n; });
        EXPECT_TRUE(scoped.IsConnected());
        event.Raise(1);
        // The subscription moves along and is not doubled: the second Raise adds 10 once, for a
        // total of 11. When the block ends, `moved` ends it, so the 100 is not counted.
        Connection moved = std::move(scoped);
        EXPECT_FALSE(scoped.IsConnected());
        event.Raise(10);
        EXPECT_EQ(event.ListenerCount(), 1u);
    }
    event.Raise(100);
    EXPECT_EQ(total, 11);
    EXPECT_FALSE(event.HasListeners());

    Connection reset(event, [&](int n) { total += n; });
    reset.Reset();
    // A second Reset has nothing left to remove and must be harmless.
    reset.Reset();
    event.Raise(1000);
    EXPECT_EQ(total, 11);
}

TEST_F(Events, AStaticEventForgetsTheHandlersOfAnEarlierEngineRun)
{
    int calls = 0;
    Gate::onGateEntered().Subscribe([&](int) { ++calls; });
    Gate::onGateEntered().Raise(1);
    EXPECT_EQ(calls, 1);

    // The handler above was never unsubscribed, so only the restart can have removed it.
    Restart();
    EXPECT_FALSE(Gate::onGateEntered().HasListeners());
    Gate::onGateEntered().Raise(2);
    EXPECT_EQ(calls, 1);
    int fresh = 0;
    Gate::onGateEntered().Subscribe([&](int n) { fresh += n; });
    Gate::onGateEntered().Raise(3);
    EXPECT_EQ(fresh, 3);
    // The event outlives this test, while its handler refers to the local `fresh`. Clearing it
    // keeps a later Raise from writing to a variable that is gone.
    Gate::onGateEntered().Clear();
}

// --- Time -------------------------------------------------------------------------------------

using Times = JournalTest;

TEST_F(Times, ScaledAndUnscaledTimeAdvanceSeparately)
{
    EXPECT_EQ(Time::FrameCount(), 0u);
    Step(6);
    EXPECT_EQ(Time::FrameCount(), 6u);
    // Six frames make 0.1 s, so one frame is 1/60 s.
    EXPECT_NEAR(Time::GameTime(), 0.1, 1e-6);
    Time::SetTimeScale(0.5f);
    Step(6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrame * 0.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), kFrame);
    // The second six frames count half: 0.1 + 6 * (1/60) * 0.5 = 0.15 s, while unscaled time
    // reaches the full 0.2 s.
    EXPECT_NEAR(Time::GameTime(), 0.15, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 0.2, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.2, 1e-6) << "headless real time is the frame clock";

    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "negative scales are clamped";
    Step();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);

    Restart();
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::GameTime(), 0.0);
}

TEST_F(Times, SmoothedFrameTimeFollowsAChangeGradually)
{
    Step();
    EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), kFrame) << "the first frame starts the average";
    for (int i = 0; i < 3; ++i)
    {
        // Steps the engine directly to feed frames of twice the usual length. After three of them
        // the average must lie strictly between the old and new values; a hundred more bring it to
        // the new one.
        m_engine->Step(kFrame * 2);
    }
    EXPECT_GT(Time::SmoothDeltaTime(), kFrame);
    EXPECT_LT(Time::SmoothDeltaTime(), kFrame * 2);
    for (int i = 0; i < 100; ++i)
    {
        m_engine->Step(kFrame * 2);
    }
    EXPECT_NEAR(Time::SmoothDeltaTime(), kFrame * 2, 1e-6);
}

// --- Random -----------------------------------------------------------------------------------

using Randoms = JournalTest;

TEST_F(Randoms, TheSameSeedGivesTheSameSequence)
{
    // Mixes integer, float and vector draws, so the comparison also covers the order in which the
    // different kinds use up the one sequence.
    auto draw = []
    {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i)
        {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::InsideUnitCircle().x);
        }
        return out;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST_F(Randoms, RangesStayInsideTheirBoundsAndReachBothEnds)
{
    Random::InitState(7);
    struct IntCase
    {
        int lo, hi;
    };
    for (IntCase c : {IntCase{0, 2}, IntCase{-3, 4}, IntCase{10, 11}})
    {
        SCOPED_TRACE(::testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        // One counter per value, indexed by its distance from the lower bound: for [-3, 4) the
        // value -3 goes to slot 0 and 3 to slot 6. With at most seven values, 2000 draws leave
        // ample room for each to appear, and the fixed seed makes the outcome repeatable.
        std::vector<int> seen(static_cast<std::size_t>(c.hi - c.lo), 0);
        for (int i = 0; i < 2000; ++i)
        {
            const int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi) << "the upper bound of an integer range is excluded";
            ++seen[static_cast<std::size_t>(v - c.lo)];
        }
        for (int count : seen)
        {
            EXPECT_GT(count, 0) << "every value of the range comes up";
        }
    }
    // The width of this range, 2^32 - 1, does not fit in an int, so computing it as hi - lo in int
    // would overflow.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);

    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 20000; ++i)
    {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f) << "the upper bound of a float range is included";
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The outermost 0.01 is 0.2 % of a range 5 wide, so about 40 of the 20000 draws should land
    // there at each end.
    EXPECT_LT(lowest, -1.99f);
    EXPECT_GT(highest, 2.99f);
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
    }
}

TEST_F(Randoms, AnEmptyRangeGivesItsLowerBound)
{
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Reversed bounds count as empty too: they are not swapped, and the first argument comes back.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    RandomStream stream(9);
    EXPECT_EQ(stream.Range(3, 3), 3);
}

TEST_F(Randoms, ANewEngineRestartsTheStreamFromItsSeed)
{
    // Must be the first draw of the run, since an earlier one would shift the sequence compared
    // after the restart. The range of 2^30 values makes an accidental match very unlikely.
    const int first = Random::Range(0, 1 << 30);
    Restart();
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

} // namespace
