// Tests of QAV_Utilities and its value types: the worked cases as tables, random picks with the
// engine generator seeded and distributions checked with generous bounds, and the transform
// helpers on a headless engine.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/QAV_Point.h"
#include "game/framework/QAV_Utilities.h"
#include "game/framework/QuaternionSerializable.h"
#include "game/framework/RandomValueChance.h"
#include "game/framework/Vector3Serializable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace
{

// Runs random helpers thousands of times and compares the tallies with expected counts, while
// deterministic helpers are checked against tables of inputs and exact or near results. A
// LogCapture in scope collects messages, so failure paths are judged both by the returned value
// and by the logged text. The scene tests share a fixture that owns one engine and a tween
// service, and time passes there only through explicit engine steps. Seed, gravity and screen size
// are global state that a test sets itself before relying on it.
constexpr int kDraws = 10000;

// ---- Random selection ---------------------------------------------------------------------------

TEST(QAV_UtilitiesRandom, ValueChancesMatchTheHundredSlotTable)
{
    // The pick is the slot table filled in list order, indexed by one draw in [0, 100).
    const std::vector<RandomValueChance> values = {{7, 50}, {3, 30}, {9, 15}, {4, 5}};
    // Holds one slot per percent: 50 sevens, 30 threes, 15 nines and 5 fours. A draw of 85
    // therefore lands in slots 80 to 94 and gives 9.
    std::vector<int> table;
    for (const RandomValueChance& v : values)
    {
        table.insert(table.end(), static_cast<std::size_t>(v.chance), v.id);
    }
    // Must stop the test on failure, because the loop below indexes the table with draws up to 99.
    ASSERT_EQ(table.size(), 100u);

    Random::InitState(1234);
    std::vector<int> expected;
    for (int i = 0; i < 2000; ++i)
    {
        expected.push_back(table[static_cast<std::size_t>(Random::Range(0, 100))]);
    }
    // Seeding again with the same number replays the draws used for the expected list. The lists
    // match only if each pick takes exactly one draw from the same range; an extra draw would
    // shift every later pick.
    Random::InitState(1234);
    LogCapture log;
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_EQ(QAV_Utilities::GetIdOfValueChances(values), expected[static_cast<std::size_t>(i)]) << "draw " << i;
    }
    EXPECT_TRUE(log.Entries().empty()) << "a list within the limit logs nothing";
}

TEST(QAV_UtilitiesRandom, ValueChancesDistribution)
{
    Random::InitState(42);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i)
    {
        ++counts[QAV_Utilities::GetIdOfValueChances({{0, 50}, {1, 30}, {2, 20}})];
    }
    // With 10,000 draws the standard deviation is 50 for a 50 percent entry and less for the
    // others, so a tolerance of 300 is six deviations or more while still catching a misplaced
    // slot boundary.
    EXPECT_NEAR(counts[0], 5000, 300);
    EXPECT_NEAR(counts[1], 3000, 300);
    EXPECT_NEAR(counts[2], 2000, 300);

    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(QAV_Utilities::GetIdOfValueChances({{5, 100}}), 5);
    }
}

TEST(QAV_UtilitiesRandom, ValueChancesOutsideTheLimitAreReportedAndStayInTheList)
{
    Random::InitState(7);
    {
        // Each block has its own LogCapture, so a message from one case cannot satisfy the check
        // of another.
        LogCapture log;
        EXPECT_EQ(QAV_Utilities::GetIdOfValueChances({}), -1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no entry has a positive chance"));
    }
    {
        // A zero chance never comes up (it would otherwise swallow every later slot).
        LogCapture log;
        std::map<int, int> counts;
        for (int i = 0; i < 1000; ++i)
        {
            ++counts[QAV_Utilities::GetIdOfValueChances({{0, 60}, {1, 0}, {2, 40}})];
        }
        // Uses count() because operator[] would insert the key 1 and so create the very entry
        // whose absence is being checked.
        EXPECT_EQ(counts.count(1), 0u);
        EXPECT_NEAR(counts[0], 600, 90);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "entry with id 1 has chance 0"));
    }
    {
        // Chances adding up to 50 or 200 are drawn in proportion; every draw lands on an entry.
        LogCapture log;
        std::map<int, int> low, high;
        for (int i = 0; i < kDraws; ++i)
        {
            ++low[QAV_Utilities::GetIdOfValueChances({{0, 25}, {1, 25}})];
            ++high[QAV_Utilities::GetIdOfValueChances({{0, 150}, {1, 50}})];
        }
        // Exactly two keys means that no draw fell past the last entry and came back as -1, as
        // could happen if a total of 50 left half of the hundred slots empty.
        EXPECT_EQ(low.size(), 2u);
        EXPECT_NEAR(low[0], 5000, 300);
        EXPECT_NEAR(high[0], 7500, 300);
        EXPECT_NEAR(high[1], 2500, 300);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "add up to 50 instead of 100"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "add up to 200 instead of 100"));
    }
}

TEST(QAV_UtilitiesRandom, GetChance)
{
    Random::InitState(99);
    int fifty = 0;
    int one = 0;
    for (int i = 0; i < kDraws; ++i)
    {
        // The limits must hold on every draw, not just on average, hence assertions inside the
        // loop. A chance of 0 or less never succeeds and 100 or more always does.
        ASSERT_FALSE(QAV_Utilities::GetChance(0));
        ASSERT_FALSE(QAV_Utilities::GetChance(-5));
        ASSERT_TRUE(QAV_Utilities::GetChance(100));
        // The largest int checks that a huge percentage does not wrap round to a negative number
        // if it is scaled before the comparison.
        ASSERT_TRUE(QAV_Utilities::GetChance(INT_MAX));
        fifty += QAV_Utilities::GetChance(50) ? 1 : 0;
        one += QAV_Utilities::GetChance(1) ? 1 : 0;
    }
    // The expected share is that of 501 values, 0 to 500, among the 1,001 values 0 to 1000, which
    // comes to 5004 after integer division. For one percent it is 11 of 1,001, or 109. By that
    // ratio a chance of 0 would still succeed once in 1,001 draws, so the zero check above covers
    // a case of its own.
    EXPECT_NEAR(fifty, kDraws * 501 / 1001, 300);
    EXPECT_NEAR(one, kDraws * 11 / 1001, 40);
}

TEST(QAV_UtilitiesRandom, ShuffleListIsAFairPermutationInPlace)
{
    // 60,000 shuffles: a fair one gives each order 10,000 ± about 90; the classic biased swap
    // (k drawn from the whole list every step) would be off by over 1,100.
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 60000; ++i)
    {
        // Starts from the same order each round. Shuffling one list over and over would compound
        // the permutations and even out a bias that this test is meant to show.
        std::vector<int> list = {1, 2, 3};
        std::vector<int>& returned = QAV_Utilities::ShuffleList(list);
        // Comparing addresses proves that the caller's own list comes back by reference, not a
        // shuffled copy.
        ASSERT_EQ(&returned, &list);
        ++orders[list];
    }
    // Three distinct values have 3! = 6 orders, so all must turn up and no value may be lost or
    // doubled. A lost value would add a seventh key.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders)
    {
        EXPECT_NEAR(count, 10000, 450);
    }

    // Lists with nothing to swap must come back unchanged, without an index being drawn from an
    // empty range.
    std::vector<std::string> empty;
    EXPECT_TRUE(QAV_Utilities::ShuffleList(empty).empty());
    std::vector<std::string> one = {"a"};
    EXPECT_EQ(QAV_Utilities::ShuffleList(one), std::vector<std::string>{"a"});
}

TEST(QAV_UtilitiesRandom, RandomListValueExcluding)
{
    Random::InitState(5);
    std::map<int, int> counts;
    // Declared outside the loop and passed by reference, so each call works on the order the
    // previous one left. The tallies must be even regardless of that order.
    std::vector<int> values = {1, 2, 3, 4, 5};
    for (int i = 0; i < 3000; ++i)
    {
        ++counts[QAV_Utilities::GetRandomListValueExlcuding(values, std::vector<int>{2, 4})];
    }
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5})) << "the values are shuffled, never lost";
    ASSERT_EQ(counts.size(), 3u);
    for (int v : {1, 3, 5})
    {
        // Excluding 2 and 4 leaves three values, each expected in a third of 3,000 picks. The
        // standard deviation is about 26, so 150 leaves ample room.
        EXPECT_NEAR(counts[v], 1000, 150) << v;
    }

    LogCapture log;
    std::vector<std::string> names = {"a", "b"};
    // When every value is excluded the result is a default-constructed element, here an empty
    // string, and an error is logged. A caller cannot tell this from a genuine empty string by the
    // value alone.
    EXPECT_EQ(QAV_Utilities::GetRandomListValueExlcuding(names, std::vector<std::string>{"b", "a"}), "");
    std::vector<std::string> none;
    EXPECT_EQ(QAV_Utilities::GetRandomListValueExlcuding(none, std::vector<std::string>{}), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "nothing to pick"), 2);
}

TEST(QAV_UtilitiesRandom, RandomUniqueValues)
{
    Random::InitState(11);
    std::vector<char> pool = {'a', 'b', 'c', 'd'};
    // Five unique entries cannot come from a pool of four, so the result is an empty optional, not
    // a shorter list.
    EXPECT_FALSE(QAV_Utilities::GetRandomUniqueValues(0, 5, pool).has_value());

    std::set<std::string> orders;
    for (int i = 0; i < 500; ++i)
    {
        auto all = QAV_Utilities::GetRandomUniqueValues(0, 4, pool);
        ASSERT_TRUE(all.has_value());
        std::string picked(all->begin(), all->end());
        // Stores the picked order before the sort below destroys it. The sorted text then shows
        // that each entry was taken exactly once.
        orders.insert(picked);
        std::sort(picked.begin(), picked.end());
        ASSERT_EQ(picked, "abcd");
    }
    // Four entries have 4! = 24 orders. In 500 rounds the chance of missing a given one is
    // (23/24)^500, below one in a billion.
    EXPECT_EQ(orders.size(), 24u) << "every order comes up";

    // With minRange 1 the entry at index 0 is never drawn nor moved.
    std::vector<int> numbers = {10, 20, 30, 40, 50};
    for (int i = 0; i < 300; ++i)
    {
        auto two = QAV_Utilities::GetRandomUniqueValues(1, 2, numbers);
        ASSERT_TRUE(two.has_value());
        ASSERT_EQ(two->size(), 2u);
        // Comparing values is enough to show that two different indices were drawn, because the
        // pool holds no duplicates.
        EXPECT_NE((*two)[0], (*two)[1]);
        EXPECT_EQ(std::count(two->begin(), two->end(), 10), 0);
        EXPECT_EQ(numbers[0], 10);
    }

    LogCapture log;
    // From index 4 only one entry of the five remains, so two cannot be picked. The next call
    // starts below index 0. Both are reported as a problem with minRange.
    EXPECT_FALSE(QAV_Utilities::GetRandomUniqueValues(4, 2, numbers).has_value());
    EXPECT_FALSE(QAV_Utilities::GetRandomUniqueValues(-1, 2, numbers).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "minRange"), 2);
    // Asking for nothing succeeds with an empty list, which is different from the empty optional
    // of a refused request. Reading size() through the optional depends on that.
    EXPECT_EQ(QAV_Utilities::GetRandomUniqueValues(0, 0, numbers)->size(), 0u);
}

TEST(QAV_UtilitiesRandom, XRandomNumbers)
{
    Random::InitState(3);
    // Both ends are included, so 1 to 3 offers three numbers and a request for four returns an
    // empty list.
    EXPECT_TRUE(QAV_Utilities::GetXRandomNumbers(1, 3, 4).empty());
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 300; ++i)
    {
        std::vector<int> three = QAV_Utilities::GetXRandomNumbers(1, 3, 3);
        orders.insert(three);
        std::sort(three.begin(), three.end());
        ASSERT_EQ(three, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(orders.size(), 6u);
    // A range whose ends are equal holds one number, and negative bounds are allowed.
    EXPECT_EQ(QAV_Utilities::GetXRandomNumbers(-4, -4, 1), std::vector<int>{-4});

    const std::vector<int> five = QAV_Utilities::GetXRandomNumbers(0, 9, 5);
    // Putting the numbers in a set drops duplicates, so a size of 5 proves they are all different.
    EXPECT_EQ(std::set<int>(five.begin(), five.end()).size(), 5u);
    EXPECT_TRUE(std::all_of(five.begin(), five.end(), [](int v) { return v >= 0 && v <= 9; }));

    LogCapture log;
    EXPECT_TRUE(QAV_Utilities::GetXRandomNumbers(0, 9, -1).empty());
    // The full int range has 2^32 members, more than an int can count. The request must end in the
    // error about too many numbers and an empty list, not in an overflowed size or a huge
    // allocation.
    EXPECT_TRUE(QAV_Utilities::GetXRandomNumbers(INT_MIN, INT_MAX, 2).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "negative"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "too many numbers"));
}

// ---- Interpolation, easing and maths ------------------------------------------------------------

struct LineCase
{
    // The line runs through (x1, y1) and (x2, y2) and is evaluated at x. With limitMax set, the
    // result may not pass y2, whichever way the line slopes.
    float x, x1, y1, x2, y2;
    bool limitMax;
    float expected;
};

TEST(QAV_UtilitiesMaths, LinearlyInterpolatedYForX)
{
    // The cloud row has slope 0.6 / 40 = 0.015, so 0.4 + 50 × 0.015 = 1.15, which passes y2
    // because the cap is off. The shake row starts at -1.2 and adds 35 × 0.048, giving 0.48.
    const LineCase cases[] = {
        {15, 0, 0, 10, 100, true, 100},  // capped at y2
        {15, 0, 0, 10, 100, false, 150}, // no cap
        {-5, 0, 0, 10, 100, true, -50},  // no limit on the y1 side
        {15, 0, 100, 10, 0, true, 0},    // falling line: raised to y2
        {15, 0, 100, 10, 0, false, -50},
        {70, 20, 0.4f, 60, 1, false, 1.15f},      // cloud alpha for size 70
        {10, -25, -1.2f, 25, 1.2f, false, 0.48f}, // camera shake: 0.048 × c
    };
    for (const LineCase& c : cases)
    {
        EXPECT_NEAR(QAV_Utilities::GetLinearlyInterpolatedYForX(c.x, c.x1, c.y1, c.x2, c.y2, c.limitMax), c.expected,
                    1e-5f)
            << "x " << c.x << " limit " << c.limitMax;
    }
    // This form takes a single point and uses the line from the origin through it: 4 × 20 / 10 =
    // 8, and for 15 it gives 6. Values past the given point are not capped.
    EXPECT_FLOAT_EQ(QAV_Utilities::GetLinearlyInterpolatedYForXPercentageBased(20, 10, 4), 8.0f);
    EXPECT_FLOAT_EQ(QAV_Utilities::GetLinearlyInterpolatedYForXPercentageBased(15, 10, 4), 6.0f);
}

TEST(QAV_UtilitiesMaths, LerpAndEase)
{
    const Vector3 a(1, 2, 3), b(3, 2, -1);
    EXPECT_EQ(QAV_Utilities::LerpWithoutClamp(a, b, 0.5f), Vector3(2, 2, 1));
    // The difference b - a is (2, 0, -4), so a factor of 2 adds (4, 0, -8) to a. Factors outside 0
    // to 1 must carry on along the line in both directions.
    EXPECT_EQ(QAV_Utilities::LerpWithoutClamp(a, b, 2.0f), Vector3(5, 2, -5));
    EXPECT_EQ(QAV_Utilities::LerpWithoutClamp(a, b, -1.0f), Vector3(-1, 2, 7));

    struct EaseCase
    {
        float t, expected;
    };
    // The arguments after t are the start 3, the change 10 and the duration 2. At 0.5 the first
    // half gives 3 + 5 × 0.5² = 4.25; at 1.5 the mirrored half gives 13 - 5 × 0.5² = 11.75. Both
    // halves meet at 8.
    for (const EaseCase& c :
         {EaseCase{0, 3}, EaseCase{0.5f, 4.25f}, EaseCase{1, 8}, EaseCase{1.5f, 11.75f}, EaseCase{2, 13}})
    {
        EXPECT_FLOAT_EQ(QAV_Utilities::GetEaseInOutQuad(c.t, 3, 10, 2), c.expected) << "t " << c.t;
    }
}

TEST(QAV_UtilitiesMaths, CompoundedValueRoundsUpTheCountAndLogs)
{
    struct Case
    {
        float count, expected;
        const char* logged;
    };
    // The count is rounded up to whole periods: 2.5 becomes 3, so 100 × 1.1³ = 133.1, and 0.2
    // becomes 1. Zero and negative counts leave the start value as it is.
    const Case cases[] = {
        {2, 121, "Compounded value: 121"},         {1, 110, "Compounded value: 110"},
        {2.5f, 133.1f, "Compounded value: 133.1"}, {0.2f, 110, "Compounded value: 110"},
        {0, 100, "Compounded value: 100"},         {-3, 100, "Compounded value: 100"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case lets the test demand exactly one entry and read it at
        // index 0.
        LogCapture log;
        EXPECT_NEAR(QAV_Utilities::GetCompoundedValueFor(100, c.count, 0.1f), c.expected, 1e-3f) << c.count;
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
        EXPECT_EQ(log.Entries()[0].text, c.logged);
    }
    LogCapture log;
    // An infinite count has no last period, so the start value is returned with an error.
    EXPECT_EQ(QAV_Utilities::GetCompoundedValueFor(100, INFINITY, 0.1f), 100.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "infinite"));
}

TEST(QAV_UtilitiesMaths, SolveQuadraticLogsItsThreeTexts)
{
    struct Case
    {
        double a, b, c;
        const char* logged;
    };
    // The discriminants are 1, 4, 0, -4 and -4. For two real roots the one with the plus sign
    // comes first: (3 + 1) / 2 = 2, then 1. In the imaginary cases the logged number is the size
    // of the imaginary part, √4 / (2a), so 1 for a = 1 and 0.5 for a = 2.
    const Case cases[] = {
        {1, -3, 2, "Two Real Solutions: 2,1"},   {2, 0, -0.5, "Two Real Solutions: 0.5,-0.5"},
        {1, 2, 1, "One Real Solution: -1"},      {1, 0, 1, "Two Imaginary Solutions1"},
        {2, 2, 1, "Two Imaginary Solutions0.5"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // The log text is the result being checked here, so its exact wording and spacing matter.
        QAV_Utilities::SolveQuadratic(c.a, c.b, c.c);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, c.logged);
    }
}

TEST(QAV_UtilitiesMaths, LeftOrRight)
{
    const Vector3 fwd = Vec3::Forward, up = Vec3::Up;
    // Only the side counts, not the distance: forward × target points along up for a target on the
    // right, giving 1, and against it on the left, giving -1. A target straight ahead gives 0.
    // Reversing up in the last check swaps the sides.
    EXPECT_EQ(QAV_Utilities::GetLeftOrRight(fwd, Vector3(1, 0, 1), up), 1.0f);
    EXPECT_EQ(QAV_Utilities::GetLeftOrRight(fwd, Vector3(-1, 0, 0.2f), up), -1.0f);
    EXPECT_EQ(QAV_Utilities::GetLeftOrRight(fwd, Vector3(0, 0, 5), up), 0.0f);
    EXPECT_EQ(QAV_Utilities::GetLeftOrRight(fwd, Vector3(1, 0, 0), Vec3::Down), -1.0f);
}

TEST(QAV_UtilitiesMaths, BallisticTrajectoryUsesThePhysicsGravity)
{
    // Gravity is global, so the old value is put back at the end. The checks between are EXPECT
    // and not ASSERT, so a failed one does not return early and skip the restore.
    const Vector3 saved = Physics::Gravity();
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    // The drop from height 10 lasts √(2 × 9.81 × 10) / 9.81 ≈ 1.43 s, and at speed 2 that covers
    // about 2.86 units.
    EXPECT_NEAR(QAV_Utilities::CalculateBallisticTrajectoryDistance(10, 2), 2.0f / 9.81f * std::sqrt(196.2f), 1e-4f);
    EXPECT_NEAR(QAV_Utilities::CalculateBallisticTrajectoryHeightAtT(1, 2, 10), 10 - 4.905f, 1e-4f);
    Physics::SetGravity(Vector3(0, -4, 0));
    EXPECT_NEAR(QAV_Utilities::CalculateBallisticTrajectoryDistance(10, 2), 0.5f * std::sqrt(80.0f), 1e-4f);
    // With gravity 4 the fall after 2 s is 0.5 × 4 × 2² = 8, leaving 2 of the 10. The speed of 99
    // shows that horizontal motion has no effect on height.
    EXPECT_NEAR(QAV_Utilities::CalculateBallisticTrajectoryHeightAtT(2, 99, 10), 2.0f, 1e-4f);
    // The landing time of the distance formula is where the height reaches 0.
    const float t = QAV_Utilities::CalculateBallisticTrajectoryDistance(10, 1);
    // At speed 1 the distance equals the flight time, √80 / 4 ≈ 2.24 s, so it can be passed on as
    // t.
    EXPECT_NEAR(QAV_Utilities::CalculateBallisticTrajectoryHeightAtT(t, 1, 10), 0.0f, 1e-4f);
    Physics::SetGravity(saved);
}

// ---- Geometry -----------------------------------------------------------------------------------

TEST(QAV_UtilitiesGeometry, PointsOnACircle)
{
    const std::vector<QAV_Point> four = QAV_Utilities::GetPointsOnACircle(4, 1);
    // The first point lies on the positive x axis and the others follow counter-clockwise in
    // quarter turns. Sine and cosine leave tiny remainders at these angles, so the comparison
    // below needs a tolerance.
    const QAV_Point expected[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    ASSERT_EQ(four.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(four[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(four[i].y, expected[i].y, 1e-6f) << i;
    }
    for (const QAV_Point& p : QAV_Utilities::GetPointsOnACircle(7, 1.5f))
    {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.5f, 1e-5f);
    }
    // A count of zero or less must give an empty list before it is used as a divisor or a size.
    EXPECT_TRUE(QAV_Utilities::GetPointsOnACircle(0, 1).empty());
    EXPECT_TRUE(QAV_Utilities::GetPointsOnACircle(-2, 1).empty());
}

// Two empty component types give the hierarchy look-ups something to tell apart by type alone.
struct ProbeA : Component
{
};
struct ProbeB : Component
{
};

class QAV_UtilitiesScene : public ::testing::Test
{
protected:
    /// A data folder of its own, removed after the engine has shut down.
    struct TempFolder
    {
        // The process id keeps test processes that run at the same time from sharing, and then
        // deleting, one another's folder.
        std::string path =
            (std::filesystem::temp_directory_path() / ("swarmline-utilities-" + std::to_string(::getpid()))).string();
        ~TempFolder() { std::filesystem::remove_all(path); }
    };

    /// The up axis of `t` in world space.
    static Vector3 Up(const Transform& t) { return t.GetRotation() * Vec3::Up; }
    static void ExpectNear(const Vector3& a, const Vector3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    // The order of these three members matters. They are built from top to bottom and destroyed in
    // reverse, so the tweens go before the engine they refer to, and the folder is removed last.
    TempFolder folder;
    Engine engine{EngineSettings{.dataFolder = folder.path}};
    TweenService tweens{engine};
};

TEST_F(QAV_UtilitiesScene, LookAt2DImmediateTurnsTheUpAxis)
{
    GameObject* parent = GameObject::Create("Parent");
    // The tilted parent makes local and world rotation differ by 30 degrees. Without it the two
    // overloads below would give the same result.
    parent->GetTransform().SetLocalEulerAngles(Vector3(0, 0, 30));
    GameObject* obj = GameObject::Create("Obj", &parent->GetTransform());
    obj->GetTransform().SetPosition(Vector3(1, 1, 0));
    GameObject* target = GameObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(4, 5, 2));

    // Towards an object: the world rotation is set.
    QAV_Utilities::LookAt2DImmediate(obj->GetTransform(), target->GetTransform());
    // The offset is (3, 4, 2). Only x and y count, so the up axis becomes (3, 4) / 5 = (0.6, 0.8)
    // and the difference in depth is ignored.
    ExpectNear(Up(obj->GetTransform()), Vector3(0.6f, 0.8f, 0));

    // Towards a point: the same angle becomes the local rotation.
    QAV_Utilities::LookAt2DImmediate(obj->GetTransform(), Vector3(1, -3, 0));
    // The point lies straight below the object, so the up axis is (0, -1, 0) relative to the
    // parent. In world space it is tilted by the parent's 30 degrees, which the next check covers.
    ExpectNear(obj->GetTransform().GetLocalRotation() * Vec3::Up, Vector3(0, -1, 0));
    ExpectNear(Up(obj->GetTransform()), parent->GetTransform().GetRotation() * Vector3(0, -1, 0));
}

TEST_F(QAV_UtilitiesScene, LookAt2DTweensThenCallsBack)
{
    GameObject* obj = GameObject::Create("Obj");
    GameObject* target = GameObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(-2, 0, 0));
    int completed = 0;
    QAV_Utilities::LookAt2D(obj->GetTransform(), target->GetTransform(), 0.5f, [&] { ++completed; });
    // Fifteen steps of 1/60 s make 0.25 s, half of the tween. The callback must not have run yet.
    for (int i = 0; i < 15; ++i)
    {
        engine.Step(1 / 60.f);
    }
    EXPECT_EQ(completed, 0);
    EXPECT_GT(glm::length(Up(obj->GetTransform()) - Vector3(-1, 0, 0)), 0.1f) << "still turning at 0.25 s";
    // Brings the total to 0.75 s, well past the end at 0.5 s, so the count of 1 also shows that
    // the callback does not repeat on later frames.
    for (int i = 0; i < 30; ++i)
    {
        engine.Step(1 / 60.f);
    }
    EXPECT_EQ(completed, 1);
    ExpectNear(Up(obj->GetTransform()), Vector3(-1, 0, 0));

    // No callback is fine.
    QAV_Utilities::LookAt2D(obj->GetTransform(), obj->GetTransform(), 0.1f, {});
    for (int i = 0; i < 10; ++i)
    {
        engine.Step(1 / 60.f);
    }
    SCOPED_TRACE("same position: angle -90");
    ExpectNear(Up(obj->GetTransform()), Vector3(1, 0, 0));
}

TEST_F(QAV_UtilitiesScene, SetParentForUIElement)
{
    GameObject* panel = GameObject::Create("Panel");
    panel->GetTransform().SetPosition(Vector3(5, 5, 0));
    panel->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    GameObject* element = GameObject::Create("Element");
    // Position and scale start away from their defaults so that the reset shows. Afterwards the
    // element sits exactly on the panel and takes on the panel's scale.
    element->GetTransform().SetPosition(Vector3(-3, 1, 4));
    element->GetTransform().SetLocalScale(Vector3(0.5f, 3, 1));

    QAV_Utilities::SetParentForUIElement(&panel->GetTransform(), element->GetTransform());
    EXPECT_EQ(element->GetParent(), panel);
    EXPECT_EQ(element->GetTransform().GetLocalPosition(), Vec3::Zero);
    EXPECT_EQ(element->GetTransform().GetLocalScale(), Vec3::One);
    ExpectNear(element->GetTransform().GetPosition(), Vector3(5, 5, 0));
}

TEST_F(QAV_UtilitiesScene, ComponentLookUpsInTheHierarchy)
{
    // ProbeA sits only on the root and ProbeB only on the leaf, with nothing on the object
    // between, so a search must pass an empty level to succeed.
    GameObject* root = GameObject::Create("Root");
    ProbeA* onRoot = root->AddComponent<ProbeA>();
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform());
    ProbeB* onLeaf = leaf->AddComponent<ProbeB>();

    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInOrWithPArent<ProbeB>(*leaf), onLeaf);
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInOrWithPArent<ProbeA>(*leaf), onRoot);
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInOrWithPArent<ProbeA>(*root), onRoot);
    // The search goes upwards only: the leaf below has a ProbeB, but it is not found from here.
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInOrWithPArent<ProbeB>(*mid), nullptr);

    // The root does carry a ProbeA, yet this variant gives null for an object without a parent,
    // where the look-up above finds it. The two are not interchangeable.
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInParent<ProbeA>(*root), nullptr) << "a root object has no parent";
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInParent<ProbeA>(*leaf), onRoot);
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInParent<ProbeB>(*leaf), onLeaf) << "the object itself counts";
    EXPECT_EQ(QAV_Utilities::GetComponentForTypeInParent<ProbeB>(*mid), nullptr);
}

TEST_F(QAV_UtilitiesScene, CanvasesAndScreenPositions)
{
    Screen::SetSize(540, 960); // half the reference resolution: one canvas unit is half a pixel
    GameObject* ui = GameObject::Create("Canvas");
    auto* canvas = ui->AddComponent<ui::Canvas>();
    GameObject* panel = GameObject::Create("Panel", &ui->GetTransform());
    panel->AddComponent<ui::RectTransform>()->sizeDelta = {400, 400};
    GameObject* badge = GameObject::Create("Badge", &panel->GetTransform());
    auto* badgeRect = badge->AddComponent<ui::RectTransform>();
    badgeRect->anchoredPosition = {100, -200};
    badgeRect->sizeDelta = {50, 50};

    // The canvas is two levels up, so the search has to pass the panel, which has none.
    EXPECT_EQ(QAV_Utilities::GetParentCanvas(*badge), canvas);
    EXPECT_EQ(QAV_Utilities::GetParentCanvas(*ui), nullptr) << "a root object yields none, canvas or not";
    EXPECT_EQ(QAV_Utilities::GetParentCanvas(*GameObject::Create("Loose")), nullptr);

    // The badge's pivot: canvas (540 + 100, 960 - 200) = (640, 760) units, half that in pixels.
    Vector2 p = QAV_Utilities::GetScreenPosForObject(*badge);
    EXPECT_NEAR(p.x, 320.0f, 1e-3f);
    EXPECT_NEAR(p.y, 380.0f, 1e-3f);

    // Outside any canvas: through the main camera (the screen centre for a point it looks at).
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->GetTransform().SetPosition({0, 0, -10});
    camObject->AddComponent<Camera>();
    GameObject* box = GameObject::Create("Box");
    p = QAV_Utilities::GetScreenPosForObject(*box);
    EXPECT_NEAR(p.x, 270.0f, 1e-2f);
    EXPECT_NEAR(p.y, 480.0f, 1e-2f);

    // A canvas bound to a camera drawing into a 216×384 picture: laid out for that picture.
    GameObject* shotObject = GameObject::Create("Shot Camera");
    auto* shot = shotObject->AddComponent<Camera>();
    shot->targetTexture = std::make_shared<RenderTexture>(216, 384);
    canvas->renderMode = ui::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = shot;
    p = QAV_Utilities::GetScreenPosForObject(*badge);
    // The picture is 216 units wide against a reference of 1080, a factor of 0.2, so (640, 760)
    // becomes (128, 152). The badge itself has not moved.
    EXPECT_NEAR(p.x, 128.0f, 1e-3f);
    EXPECT_NEAR(p.y, 152.0f, 1e-3f);

    // The factor is 1080 / 540 = 2, taken from the screen width. The canvas is still bound to the
    // 216 pixel picture, which would have given 5.
    EXPECT_EQ(QAV_Utilities::GetScaledScreenPos({270, 480}, *canvas), Vector2(540, 960));
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(QAV_Utilities::GetScaledScreenPos({270, 480}, *canvas), Vector2(270, 480)) << "same width: unchanged";
}

TEST(QAV_UtilitiesPictures, SpritesAndTexturesConvert)
{
    EXPECT_EQ(QAV_Utilities::GetSpriteFromTexutre2D(nullptr), nullptr);
    EXPECT_EQ(QAV_Utilities::GetTexture2DFromSprite(nullptr), nullptr);
    // A 4×2 picture: the top row red, the bottom row blue, alpha counting the column.
    engine::PixelImage pixels{4, 2, std::vector<std::uint8_t>(4 * 2 * 4)};
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>((y * 4 + x) * 4)];
            px[0] = y == 0 ? 255 : 0;
            px[2] = y == 0 ? 0 : 255;
            px[3] = static_cast<std::uint8_t>(x);
        }
    }
    auto texture = std::make_shared<Texture>(std::move(pixels));
    auto sprite = QAV_Utilities::GetSpriteFromTexutre2D(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, Vector4(0, 0, 4, 2));
    EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(QAV_Utilities::GetTexture2DFromSprite(sprite), texture) << "as wide as its texture: the texture itself";

    // The rectangle counts rows from the bottom, while the pixel rows are stored from the top. Row
    // 0 here is therefore y = 1 in the buffer, the blue one, with alpha 1 and 2.
    sprite->rect = {1, 0, 2, 1}; // columns 1 and 2 of the bottom row
    auto part = QAV_Utilities::GetTexture2DFromSprite(sprite);
    ASSERT_NE(part, texture);
    ASSERT_EQ(part->Width(), 2);
    ASSERT_EQ(part->Height(), 1);
    EXPECT_EQ(part->Pixels().At(0, 0), (Color32{0, 0, 255, 1}));
    EXPECT_EQ(part->Pixels().At(1, 0), (Color32{0, 0, 255, 2}));

    // Columns 3 to 7 are cut to 3 and rows 1 to 5 to 1, which leaves one red pixel with alpha 3.
    sprite->rect = {3, 1, 5, 5}; // reaches outside: what lies inside, the top-right pixel
    part = QAV_Utilities::GetTexture2DFromSprite(sprite);
    ASSERT_EQ(part->Width(), 1);
    ASSERT_EQ(part->Height(), 1);
    EXPECT_EQ(part->Pixels().At(0, 0), (Color32{255, 0, 0, 3}));
}

// ---- Colours and formats ------------------------------------------------------------------------

TEST(QAV_UtilitiesFormats, ColourHexTexts)
{
    // Alpha is dropped from the text. The second check needs the leading zeros: 1 must become 01
    // to keep two digits per channel.
    EXPECT_EQ(QAV_Utilities::colorToHex(Color32{255, 128, 0, 7}), "FF8000");
    EXPECT_EQ(QAV_Utilities::colorToHex(Color32{1, 2, 171, 255}), "0102AB");

    struct Case
    {
        const char* text;
        Color32 expected;
    };
    // Prefixes and every # are removed before the digits are read in pairs, and a fourth pair is
    // alpha: 80 is 128. In the seven-digit text the single 7 left over is no full pair, so alpha
    // stays 255.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},    {"#00FF0080", {0, 255, 0, 128}},  {"0xFF8000", {255, 128, 0, 255}},
        {"0x00ff0080", {0, 255, 0, 128}}, {"abcdef", {171, 205, 239, 255}}, {"#1234567", {18, 52, 86, 255}},
        {"#12#34#56", {18, 52, 86, 255}},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        const Color color = QAV_Utilities::hexToColor(c.text);
        EXPECT_EQ(Color32::From(color), c.expected) << c.text;
    }
    EXPECT_FLOAT_EQ(QAV_Utilities::hexToColor("#00FF0080").a, 128.0f / 255.0f);
    EXPECT_TRUE(log.Entries().empty());

    // Too few digits or a character that is not hexadecimal gives black, with one error for each
    // text.
    for (const char* bad : {"#FFF", "", "#GG0000", "0x12345"})
    {
        EXPECT_EQ(QAV_Utilities::hexToColor(bad), Color::Black()) << bad;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a colour"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'#GG0000'"));

    const Color32 orange{255, 128, 0, 255};
    // The round trip is exact only for an opaque colour, since the hex text carries no alpha and
    // reading it back fills in 255.
    EXPECT_EQ(Color32::From(QAV_Utilities::hexToColor(QAV_Utilities::colorToHex(orange))), orange);
}

TEST(QAV_UtilitiesFormats, ComplementaryColour)
{
    const Color cyan = QAV_Utilities::GetComplementaryColor(Color(1, 0, 0, 0.3f));
    EXPECT_NEAR(cyan.r, 0, 1e-5f);
    EXPECT_NEAR(cyan.g, 1, 1e-5f);
    EXPECT_NEAR(cyan.b, 1, 1e-5f);
    EXPECT_EQ(cyan.a, 1.0f);
    // Turning the hue by half a circle maps each channel to largest + smallest - channel. Here
    // that sum is 0.8 + 0.2 = 1, so 0.4 becomes 0.6.
    const Color back = QAV_Utilities::GetComplementaryColor(Color(0.2f, 0.4f, 0.8f, 1));
    EXPECT_NEAR(back.r, 0.8f, 1e-5f);
    EXPECT_NEAR(back.g, 0.6f, 1e-5f);
    EXPECT_NEAR(back.b, 0.2f, 1e-5f);
}

TEST(QAV_UtilitiesFormats, FormatNumber)
{
    struct Case
    {
        std::int64_t num;
        const char* text;
    };
    // Negative numbers and those below 1000 are written in full. Above that, the unit is chosen
    // before rounding, so 999999 becomes 1000K and does not move on to 1M. Thousands, millions and
    // billions show up to two decimals below 100 units and one from there on: 123456 gives 123.5K.
    // INT64_MIN is included because it has no positive counterpart in 64 bits.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {-1234567, "-1,234,567"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
        {1000, "1K"},
        {1005, "1.01K"}, // 15 significant digits, then half away from zero
        {1500, "1.5K"},
        {99999, "100K"},
        {100000, "100K"},
        {123456, "123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {2000000, "2M"},
        {99999999, "100M"},
        {123456789, "123.5M"},
        {1000000000, "1B"},
        {1250000000, "1.25B"},
        {999999999999, "1000B"},
        {1500000000000, "1.5T"},
        {INT64_MAX, "9223372.04T"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(QAV_Utilities::FormatNumber(c.num), c.text) << c.num;
    }
}

TEST(QAV_UtilitiesFormats, SecondsInTimeFormat)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // The fields are minutes, seconds and milliseconds. 3723.5 s is 1 h 2 min 3.5 s, of which the
    // hour is left out. Rounding comes before the split, so 1.9996 carries into the seconds and
    // does not show 1000 milliseconds.
    const Case cases[] = {
        {3723.5, "02:03:500"}, // the hour is dropped
        {0, "00:00:000"},      {59.25, "00:59:250"},
        {61.007, "01:01:007"}, {1.9996, "00:02:000"}, // rounded to the millisecond
        {3600, "00:00:000"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(QAV_Utilities::GetSecondsInTimeFormat(c.seconds), c.text) << c.seconds;
    }
    LogCapture log;
    // Not-a-number and values too large for an integer count of milliseconds cannot be split into
    // fields, so they give the zero text and an error.
    EXPECT_EQ(QAV_Utilities::GetSecondsInTimeFormat(NAN), "00:00:000");
    EXPECT_EQ(QAV_Utilities::GetSecondsInTimeFormat(1e300), "00:00:000");
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a time span"), 2);
}

// ---- Encodings and value types ------------------------------------------------------------------

TEST(QAV_UtilitiesEncodings, Utf8AndBase64)
{
    const std::string text = "h\xC3\xA9llo \xE2\x82\xAC"; // "héllo €"
    const std::vector<std::uint8_t> bytes = QAV_Utilities::ConvertToBytesUTF8(text);
    // The seven characters take ten bytes, as é needs two and € three. A byte-order mark would add
    // three more.
    EXPECT_EQ(bytes.size(), text.size()) << "no byte-order mark";
    EXPECT_EQ(QAV_Utilities::ConvertToStringUTF8(bytes), text);

    // Invalid sequences become U+FFFD: a stray byte, a truncated sequence, an encoded surrogate.
    EXPECT_EQ(QAV_Utilities::ConvertToStringUTF8({'f', 0xFF, 'o'}), "f\xEF\xBF\xBDo");
    // The two bytes are a valid start of a three-byte sequence and so share one replacement. In
    // the surrogate case below, 0xA0 may not follow 0xED, so each of the three bytes is replaced
    // by itself.
    EXPECT_EQ(QAV_Utilities::ConvertToStringUTF8({'a', 0xE2, 0x82}), "a\xEF\xBF\xBD");
    EXPECT_EQ(QAV_Utilities::ConvertToStringUTF8({0xED, 0xA0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // The direction from text to bytes repairs invalid input as well, so its output can be longer
    // than the text.
    EXPECT_EQ(QAV_Utilities::ConvertToBytesUTF8("x\xC0"), (std::vector<std::uint8_t>{'x', 0xEF, 0xBF, 0xBD}));

    EXPECT_EQ(QAV_Utilities::ConvertToStringBase64({'M', 'a', 'n'}), "TWFu");
    // Two bytes fill only three of the four characters in a Base64 group, and one = pads the rest.
    // The ten bytes in the round trip below need two.
    EXPECT_EQ(QAV_Utilities::ConvertToStringBase64({'M', 'a'}), "TWE=");
    EXPECT_EQ(QAV_Utilities::ConvertToBytesBase64(QAV_Utilities::ConvertToStringBase64(bytes)), bytes);

    LogCapture log;
    // The percent sign is not in the Base64 alphabet. Undecodable text gives an empty result and
    // an error, which sets it apart from an input that really is empty.
    EXPECT_TRUE(QAV_Utilities::ConvertToBytesBase64("%%%%").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ConvertToBytesBase64"));
}

TEST(QAV_UtilitiesValueTypes, SerializableForms)
{
    const Vector3Serializable zero;
    EXPECT_EQ(static_cast<Vector3>(zero), Vec3::Zero);
    Vector3Serializable stored = Vector3(1.5f, -2, 3);
    EXPECT_EQ(stored.x, 1.5f);
    EXPECT_EQ(static_cast<Vector3>(stored), Vector3(1.5f, -2, 3));
    // The braces mix plain and serializable vectors, which compiles only while the conversion from
    // Vector3 stays implicit.
    EXPECT_EQ(Vector3Serializable::GetVector3List({Vector3(1, 2, 3), zero, stored}),
              (std::vector<Vector3>{Vector3(1, 2, 3), Vec3::Zero, Vector3(1.5f, -2, 3)}));

    const Quaternion turn = QuaternionFromEuler(Vector3(10, 20, 30));
    const QuaternionSerializable q = turn;
    EXPECT_EQ(q.x, turn.x);
    EXPECT_EQ(q.w, turn.w);
    const Quaternion back = q;
    // Exact equality is right here, because the conversions copy the four components and do no
    // arithmetic on them.
    EXPECT_EQ(back, turn);
    EXPECT_EQ(QuaternionSerializable().ToString(), "[0, 0, 0, 1]");
    EXPECT_EQ(QuaternionSerializable(0.5f, -1, 2.25f, 0.1f).ToString(), "[0.5, -1, 2.25, 0.1]");
    // The parts come in the order x, y, z, w. A turn of 90° about y has sin 45° in y and cos 45°
    // in w, both 0.7071; swapping parts would change the axis or the angle.
    const Quaternion fromParts = QuaternionSerializable(0, 0.70710677f, 0, 0.70710677f);
    EXPECT_NEAR(glm::length(fromParts * Vec3::Forward - Vec3::Right), 0, 1e-5f) << "y turn of 90° maps +z to +x";

    const RandomValueChance entry(3, 40);
    EXPECT_EQ(entry.id, 3);
    EXPECT_EQ(entry.chance, 40);
    const QAV_Point point(2, -1);
    EXPECT_EQ(point.x, 2);
    EXPECT_EQ(point.y, -1);
}

} // namespace
