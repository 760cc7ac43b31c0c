// The crowd's lane arithmetic: four neighbours at a time gives, bit for bit, what one neighbour
// at a time gives, for neighbours far, near, touching, overlapping and standing on the agent's point.
#include "engine/nav/NavSteerLanes.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace
{
// Six groups of four, and few enough for a lane's bit to be found by shifting a mask by k. It also
// gives Scatter's six kinds four lanes each.
constexpr int kLanes = 24;

// Comparing bits is stricter than ==, which takes 0 and -0 as equal, and it lets a NaN match
// itself.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

/// Neighbours spread from on the agent's point to beyond its reach, some moving towards it.
void Scatter(std::mt19937& random, const SteerSelf& s, SteerNeighbours<kLanes>& n)
{
    std::uniform_real_distribution<float> offset(-2.5f, 2.5f), speed(-3.0f, 3.0f), radius(0.1f, 0.5f);
    for (int k = 0; k < kLanes; ++k)
    {
        const int kind = k % 6;
        // Kind 0 lands exactly on the agent's point, kind 1 within 0.000025 of it, kind 2 within
        // 0.5 and the rest within 2.5 on each axis. The first two exercise directions with no
        // length or almost none.
        const float scale = kind == 0 ? 0.0f : kind == 1 ? 1e-5f : kind == 2 ? 0.2f : 1.0f;
        n.x[k] = s.x + offset(random) * scale;
        n.z[k] = s.z + offset(random) * scale;
        n.vx[k] = speed(random);
        n.vz[k] = speed(random);
        n.radius[k] = radius(random);
        // Whole-lane masks: 0 has no bit set and -1 has them all. About one neighbour in five is
        // not heeded here, and one in four below.
        n.heedAvoid[k] = random() % 5 == 0 ? 0 : -1;
        n.heedClose[k] = random() % 4 == 0 ? 0 : -1;
    }
}

TEST(NavSteerLanes, FourAtATimeMatchesOneAtATimeToTheBit)
{
    // A fixed seed, so a failing round number leads back to the same neighbours when the test is
    // run again.
    std::mt19937 random(17);
    for (int round = 0; round < 400; ++round)
    {
        SteerSelf s{};
        // The cycles of 7, 5, 3 and 4 below repeat together after 420 rounds, so no two of the 400
        // rounds share the same agent.
        s.x = float(round % 7) - 3.0f;
        s.z = float(round % 5) * 0.5f;
        s.vx = float(round % 3) - 1.0f;
        s.vz = 1.5f;
        s.radius = 0.3f;
        s.horizon = round % 4 == 0 ? 0.0f : 1.5f; // steering round others switched off now and then
        s.closeIn = 0.5f;
        s.lookAhead = 0.75f;
        s.separationGap = 0.3f;
        s.closeSeconds = 0.25f;
        SteerNeighbours<kLanes> n{};
        Scatter(random, s, n);

        // Both start zeroed, so an output that neither version writes compares equal.
        SteerTerms<kLanes> lanes{}, single{};
        SteerLanes(s, n, kLanes, lanes);
        for (int k = 0; k < kLanes; ++k)
        {
            SteerLane(s, n, k, single);
        }
        // The masks come first and stop the test if they differ, since the loop below uses those
        // of `single` to decide what to compare on both sides.
        ASSERT_EQ(lanes.close, single.close) << "round " << round;
        ASSERT_EQ(lanes.sepParting, single.sepParting) << "round " << round;
        ASSERT_EQ(lanes.avoidParting, single.avoidParting) << "round " << round;
        for (int k = 0; k < kLanes; ++k)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", lane " << k);
            EXPECT_EQ(Bits(lanes.sepX[k]), Bits(single.sepX[k]));
            EXPECT_EQ(Bits(lanes.sepZ[k]), Bits(single.sepZ[k]));
            EXPECT_EQ(Bits(lanes.avoidX[k]), Bits(single.avoidX[k]));
            EXPECT_EQ(Bits(lanes.avoidZ[k]), Bits(single.avoidZ[k]));
            // The shift binds tighter than &, so this reads bit k. The weight is compared where
            // the bit is set; the test asks nothing of it elsewhere, whereas the push itself must
            // match in all lanes.
            if (single.sepParting >> k & 1u)
            {
                EXPECT_EQ(Bits(lanes.sepWeight[k]), Bits(single.sepWeight[k]));
            }
            if (single.avoidParting >> k & 1u)
            {
                EXPECT_EQ(Bits(lanes.avoidWeight[k]), Bits(single.avoidWeight[k]));
            }
            // The direction and allowed speed likewise are compared just for lanes marked close.
            if (single.close >> k & 1u)
            {
                EXPECT_EQ(Bits(lanes.ux[k]), Bits(single.ux[k]));
                EXPECT_EQ(Bits(lanes.uz[k]), Bits(single.uz[k]));
                EXPECT_EQ(Bits(lanes.allowed[k]), Bits(single.allowed[k]));
            }
        }
    }
}

TEST(NavSteerLanes, OverlapPushesFourAtATimeMatchOneAtATimeToTheBit)
{
    std::mt19937 random(5);
    // With r = 0.3 the radii add up to between 0.4 and 0.8, so offsets of up to 0.8 give both
    // overlapping and separate pairs.
    std::uniform_real_distribution<float> offset(-0.8f, 0.8f), radius(0.1f, 0.5f), share(0.2f, 0.8f);
    for (int round = 0; round < 400; ++round)
    {
        // Negating zero gives -0 on every fourth round, which a comparison of bits can tell from
        // 0.
        const float x = float(round % 9) * 0.25f, z = -float(round % 4), r = 0.3f;
        OverlapNeighbours<kLanes> n{};
        for (int k = 0; k < kLanes; ++k)
        {
            // A cycle of five against groups of four moves the exact and near coincidences through
            // all four positions of a group.
            const float scale = k % 5 == 0 ? 0.0f : k % 5 == 1 ? 1e-5f : 1.0f;
            n.x[k] = x + offset(random) * scale;
            n.z[k] = z + offset(random) * scale;
            n.radius[k] = radius(random);
            n.share[k] = share(random);
        }
        OverlapTerms<kLanes> lanes{}, single{};
        OverlapLanes(x, z, r, n, kLanes, lanes);
        for (int k = 0; k < kLanes; ++k)
        {
            OverlapLane(x, z, r, n, k, single);
        }
        ASSERT_EQ(lanes.parting, single.parting) << "round " << round;
        for (int k = 0; k < kLanes; ++k)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", lane " << k);
            EXPECT_EQ(Bits(lanes.x[k]), Bits(single.x[k]));
            EXPECT_EQ(Bits(lanes.y[k]), Bits(single.y[k]));
            EXPECT_EQ(Bits(lanes.z[k]), Bits(single.z[k]));
            // The weight counts where the parting bit is set, while the push above has to match in
            // the other lanes too.
            if (single.parting >> k & 1u)
            {
                EXPECT_EQ(Bits(lanes.weight[k]), Bits(single.weight[k]));
            }
        }
    }
}

} // namespace
