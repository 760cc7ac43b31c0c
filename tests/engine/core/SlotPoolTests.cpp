// The generational slot pool under objects, routines and tweens: stale handles after release,
// slot reuse, the retire-then-recycle pair, the last-released query and the generation's wrap.
#include "engine/core/SlotPool.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{

using Pool = SlotPool<std::string>;

// Walks one slot through acquire, release and reuse. A handle is an index plus a generation, so
// the index can come back while the old handle must keep failing.
TEST(SlotPool, AHandleFailsOnceItsSlotIsReleasedAndAgainWhenTheSlotIsReused)
{
    Pool pool;
    Pool::Handle first = pool.Acquire("gate");
    ASSERT_NE(first.index, 0u);
    // Asserted rather than expected, because the next line dereferences the result and a null must
    // end the test first.
    ASSERT_NE(pool.Find(first), nullptr);
    EXPECT_EQ(*pool.Find(first), "gate");
    EXPECT_EQ(pool.LiveCount(), 1u);

    EXPECT_TRUE(pool.Release(first.index));
    EXPECT_EQ(pool.Find(first), nullptr);
    EXPECT_FALSE(pool.IsCurrent(first));
    EXPECT_FALSE(pool.Release(first.index)) << "a second release of the same slot is refused";
    EXPECT_EQ(pool.LiveCount(), 0u);

    Pool::Handle second = pool.Acquire("rocket");
    EXPECT_EQ(second.index, first.index) << "the freed slot is taken again";
    // Both handles now share an index, so the generation is all that tells the old occupant from
    // the new.
    EXPECT_NE(second.generation, first.generation);
    EXPECT_EQ(pool.Find(first), nullptr) << "the old handle does not name the new occupant";
    ASSERT_NE(pool.Find(second), nullptr);
    EXPECT_EQ(*pool.Find(second), "rocket");
}

TEST(SlotPool, NullUnknownAndForgedHandlesFindNothing)
{
    Pool pool;
    Pool::Handle live = pool.Acquire("a");
    // clang-format off
    const Pool::Handle cases[] = {
        {},                                  // the null handle
        {0, 1},                              // slot 0 is never given out
        {live.index + 5, 1},                 // a slot never made
        {live.index, live.generation + 1},   // a generation the slot has not reached
        {live.index, 0},                     // generation 0 is never current
    };
    // clang-format on
    for (const Pool::Handle& h : cases)
    {
        EXPECT_EQ(pool.Find(h), nullptr) << h.index << "/" << h.generation;
        // The live slot has had no release yet, so even the generation 0 handle must not pass for
        // an earlier occupant.
        EXPECT_FALSE(pool.IsLastReleased(h)) << h.index << "/" << h.generation;
    }
    EXPECT_FALSE(pool.Release(0));
    EXPECT_FALSE(pool.Release(live.index + 5));
    // The refused releases above must leave the one live occupant untouched.
    EXPECT_NE(pool.Find(live), nullptr);
}

// Retire ends the occupant but holds its slot back; only Recycle makes that slot available to
// Acquire again.
TEST(SlotPool, ARetiredSlotIsNotReusedUntilRecycled)
{
    Pool pool;
    Pool::Handle a = pool.Acquire("a");
    EXPECT_TRUE(pool.Retire(a.index));
    EXPECT_EQ(pool.Find(a), nullptr) << "retiring ends the occupant at once";
    EXPECT_EQ(pool.LiveCount(), 0u);

    Pool::Handle b = pool.Acquire("b");
    EXPECT_NE(b.index, a.index) << "a retired slot stays out of reuse";

    pool.Recycle(a.index);
    pool.Recycle(a.index); // twice must not put it on the free list twice
    pool.Recycle(b.index); // a live slot is not recycled
    Pool::Handle c = pool.Acquire("c");
    // The second acquire is the one that exposes a duplicate: the first takes the recycled slot,
    // and a repeated free-list entry would hand it out here again.
    Pool::Handle d = pool.Acquire("d");
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(d.index, a.index) << "a slot recycled twice was handed out twice";
    EXPECT_NE(d.index, b.index);
    EXPECT_EQ(*pool.Find(b), "b");
}

TEST(SlotPool, TheLastReleasedOccupantIsKnownUntilTheSlotIsTakenAgain)
{
    Pool pool;
    Pool::Handle a = pool.Acquire("running");
    EXPECT_FALSE(pool.IsLastReleased(a)) << "a live occupant has not been released";
    pool[a.index] = "succeeded";
    pool.Release(a.index);
    EXPECT_TRUE(pool.IsLastReleased(a));
    // Indexing goes by slot alone, so it still reaches the value after release, when Find would
    // already give null.
    EXPECT_EQ(pool[a.index], "succeeded") << "the value stays until the slot is reused";

    Pool::Handle b = pool.Acquire("next");
    EXPECT_EQ(b.index, a.index);
    EXPECT_FALSE(pool.IsLastReleased(a));
    pool.Release(b.index);
    EXPECT_FALSE(pool.IsLastReleased(a)) << "two occupants ago is not the last one";
    EXPECT_TRUE(pool.IsLastReleased(b));
}

TEST(SlotPool, TheGenerationWrapsPastZeroAndStaleHandlesStillFail)
{
    // A one-byte generation brings the wrap within reach of a short loop.
    SlotPool<int, std::uint8_t> pool;
    using Handle = SlotPool<int, std::uint8_t>::Handle;
    Handle first = pool.Acquire(1);
    Handle previous = first;
    bool wrapped = false;
    // A byte has 255 nonzero values, so 300 reuses of one slot, each with a new generation, must
    // pass the end at least once.
    for (int round = 0; round < 300; ++round)
    {
        ASSERT_TRUE(pool.Release(previous.index));
        Handle next = pool.Acquire(round);
        ASSERT_EQ(next.index, first.index);
        ASSERT_NE(next.generation, 0) << "generation 0 would match a null handle";
        ASSERT_EQ(pool.Find(previous), nullptr) << "round " << round;
        ASSERT_NE(pool.Find(next), nullptr) << "round " << round;
        // The generation drops only where the count starts over, and the flag remembers that it
        // happened.
        wrapped = wrapped || next.generation < previous.generation;
        previous = next;
    }
    EXPECT_TRUE(wrapped);

    // Across the wrap: the last occupant before it is still the last released one.
    while (previous.generation != 255)
    {
        // The loop stops with generation 255 still live, so the release below is the one at the
        // edge of the wrap.
        pool.Release(previous.index);
        previous = pool.Acquire(0);
    }
    pool.Release(previous.index);
    EXPECT_TRUE(pool.IsLastReleased(previous));
    // After 255 comes 1, since 0 is skipped.
    EXPECT_EQ(pool.Acquire(0).generation, 1);
}

} // namespace
