// Platform splines and their followers on a bare engine: a follower hopping from one platform's
// spline to the next with its sideways offset, stopping at the end of the run (by travel and by
// long jumps), offsets kept inside the spline's width, the helper's queries and end edits, and the
// blend to another spline with its cooldown.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenService.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineFollowerHelper.h"
#include "game/content/SplineHelper.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Lays out small runs of platforms by hand and moves a SplineFollowerHelper along them, reading
// back its position, offset, percent and current spline. Platform builds a root with a child
// spline, initialises it and links it to its predecessor, Chain joins three of these, and Follower
// attaches a runner that stands still until StartFollow, SetDistance or a blend moves it. Time
// passes only through Step, so speeds and cooldowns turn into exact frame counts at 60 frames a
// second. Hops, blends and spline edits are also watched through static events.
class SplineFollowingTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_tweens = std::make_unique<TweenService>(*m_engine);
    }
    void TearDown() override
    {
        // The tween service was built on the engine, so it has to go before the base class takes
        // the engine down.
        m_tweens.reset();
        EngineTest::TearDown();
    }

    /// A platform at `at` whose main spline runs `length` along +Z (or turns right by 90° over
    /// it), `width` wide, initialised as platform `number` after `prev`.
    PlatformV2* Platform(int number, const Vector3& at, float length, float width, PlatformV2* prev = nullptr,
                         bool turn = false)
    {
        GameObject* root = GameObject::Create("Platform" + std::to_string(number));
        root->GetTransform().SetPosition(at);
        GameObject* go = GameObject::Create("MainSpline", &root->GetTransform());
        auto* spline = go->AddComponent<Spline>();
        spline->SetSpace(SplineSpace::Local);
        std::vector<SplinePoint> points = {SplinePoint({0, 0, 0}), SplinePoint({0, 0, length})};
        if (turn)
        {
            // The curve ends as far to the right as it goes forward: with a length of 20 it passes
            // (6, 0, 14) and ends at (20, 0, 20).
            points = {SplinePoint({0, 0, 0}), SplinePoint({length * 0.3f, 0, length * 0.7f}),
                      SplinePoint({length, 0, length})};
        }
        // The width travels in the points' size, and giving every point the same value keeps the
        // sideways limit constant along the spline.
        for (SplinePoint& p : points)
        {
            p.size = width;
        }
        spline->SetPoints(points, SplineSpace::Local);
        auto* platform = root->AddComponent<PlatformV2>();
        platform->mainSpline = go->AddComponent<SplineHelper>();
        SplinePlatformDetails details;
        details.platformNumber = number;
        details.prevSpline = prev != nullptr ? prev->GetMainSpline() : nullptr;
        platform->Initialize(details);
        // The previous link goes in through the details, but the next link can only be set on the
        // predecessor once this platform's spline exists.
        if (prev != nullptr)
        {
            prev->SetNextSplne(platform->GetMainSpline());
        }
        return platform;
    }

    /// Three 20-unit platforms, 10 wide, end to end along +Z.
    std::vector<PlatformV2*> Chain()
    {
        // The joints lie at z = 20 and 40 and the run ends at 60. Each platform must be made after
        // its predecessor, which is passed in to be linked.
        PlatformV2* a = Platform(1, {0, 0, 0}, 20.0f, 10.0f);
        PlatformV2* b = Platform(2, {0, 0, 20}, 20.0f, 10.0f, a);
        PlatformV2* c = Platform(3, {0, 0, 40}, 20.0f, 10.0f, b);
        return {a, b, c};
    }

    SplineFollowerHelper* Follower(SplineHelper* first)
    {
        auto* f = GameObject::Create("Runner")->AddComponent<SplineFollowerHelper>();
        f->Init(first);
        return f;
    }

    std::unique_ptr<TweenService> m_tweens;
};

TEST_F(SplineFollowingTest, TheFollowerHopsToTheNextSplineKeepingItsOffsetAndStopsAtTheRunsEnd)
{
    const std::vector<PlatformV2*> chain = Chain();
    SplineFollowerHelper* f = Follower(chain[0]->GetMainSpline());
    int endsReached = 0;
    SplineFollowerHelper::onEndReached.Subscribe([&] { ++endsReached; });
    // With a width of 10 up to 3 units sideways are allowed, so an offset of 2 is kept unclamped
    // on all three platforms.
    f->SetRawOffset({2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(f->IsFollowing()) << "Init leaves it standing";
    f->StartFollow(12.0f, false); // 0.2 units a frame

    const Vector3 start = f->GetTransform().GetPosition();
    Step(1);
    EXPECT_GT(f->GetTransform().GetPosition().z, start.z);

    std::vector<int> platformsSeen;
    // 600 frames at 0.2 units make 120, twice the run's 60, so about half of the loop is spent
    // standing at the end.
    for (int frame = 0; frame < 600; ++frame)
    {
        Step(1);
        const int number = f->CurrentPlatform() != nullptr ? f->CurrentPlatform()->GetPlatformNumber() : 0;
        // Only changes are recorded, so the expected {1, 2, 3} also rules out hopping back,
        // skipping a platform or a frame without one, which would show as 0.
        if (platformsSeen.empty() || platformsSeen.back() != number)
        {
            platformsSeen.push_back(number);
        }
        // Two units to the right of the spline, on whichever platform it is.
        const Vector3 p = f->GetTransform().GetPosition();
        EXPECT_NEAR(p.x, 2.0f, 1e-3f) << "frame " << frame;
    }
    EXPECT_EQ(platformsSeen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->CurrentSplineHelper(), chain[2]->GetMainSpline());
    EXPECT_EQ(f->PreviousSplineHelper(), chain[1]->GetMainSpline());
    EXPECT_EQ(endsReached, 1) << "the end of the run is reported once, not every frame";
    EXPECT_DOUBLE_EQ(f->GetPercent(), 1.0);
    EXPECT_NEAR(f->GetTransform().GetPosition().z, 60.0f, 1e-3f) << "it stays at the last end";
}

TEST_F(SplineFollowingTest, ALongJumpCrossesSeveralPlatformsAndStopsAtTheLastEnd)
{
    const std::vector<PlatformV2*> chain = Chain();
    SplineFollowerHelper* f = Follower(chain[0]->GetMainSpline());
    // One call has to cross two joints and carry the remaining 5 units over into the third spline.
    f->SetDistance(45.0f); // 20 + 20 + 5
    EXPECT_EQ(f->CurrentSplineHelper(), chain[2]->GetMainSpline());
    EXPECT_NEAR(f->GetTransform().GetPosition().z, 45.0f, 1e-2f);

    SplineFollowerHelper* g = Follower(chain[0]->GetMainSpline());
    LogCapture log;
    g->SetDistance(1.0e6f); // far past the run: no endless hopping at the end
    EXPECT_EQ(g->CurrentSplineHelper(), chain[2]->GetMainSpline());
    EXPECT_DOUBLE_EQ(g->GetPercent(), 1.0);
    EXPECT_NEAR(g->GetTransform().GetPosition().z, 60.0f, 1e-3f);
}

TEST_F(SplineFollowingTest, OffsetsStayTwoUnitsInsideHalfTheWidth)
{
    struct Case
    {
        float width;
        float wanted;
        float got;
    };
    // clang-format off
    const Case cases[] = {
        {4.0f, 1.0f, 0.0f},   // 4 wide or less: no sideways room at all
        {3.0f, -1.0f, 0.0f},
        {10.0f, 2.5f, 2.5f},  // inside the 3 allowed
        {10.0f, 7.0f, 3.0f},
        {10.0f, -7.0f, -3.0f},
        {18.0f, 9.0f, 7.0f},
    };
    // clang-format on
    int n = 0;
    // The limit is half the width less 2, and never below 0: 10 gives 3, 18 gives 7, while 4 gives
    // 0 and 3 would give -0.5. A wish of 7 on a width of 10 therefore ends at 3.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        ++n;
        // Each case gets its own platform, 100 units from the last, so the widths do not mix.
        PlatformV2* p = Platform(n, {100.0f * n, 0, 0}, 20.0f, c.width);
        SplineFollowerHelper* f = Follower(p->GetMainSpline());
        f->SetRawOffset({c.wanted, 0.5f, 0.0f});
        EXPECT_FLOAT_EQ(f->GetOffset().x, c.got);
        EXPECT_FLOAT_EQ(f->GetOffset().y, 0.5f) << "only the sideways part is clamped";
        f->SetBaseOffset({1.0f, 0.0f, 0.0f});
        // The two parts add up to the wanted value again, which shows that the sum is clamped and
        // not each part: 1 + 6 = 7 becomes 3, where clamping the 6 first would give 4.
        f->SetOffset({c.wanted - 1.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(f->GetOffset().x, c.got) << "base + offset, clamped the same";
    }
}

TEST_F(SplineFollowingTest, AManualFollowerEasesToItsOffsetSampleAndHeightsCanBeIgnored)
{
    const std::vector<PlatformV2*> chain = Chain();
    SplineFollowerHelper* f = Follower(chain[0]->GetMainSpline());
    f->SetRawOffset({-3.0f, 1.0f, 0.0f});
    f->StartFollow(6.0f, true);
    // Far from the spline, so that easing can be told from snapping after a single frame.
    f->GetTransform().SetPosition({50, 50, 50});
    Step(1);
    // One frame at 6 units a second moves the target 0.1 along z, with the offset of -3 sideways
    // and 1 up added.
    const float firstGap = glm::length(f->GetTransform().GetPosition() - Vector3(-3, 1, 0.1f));
    EXPECT_GT(firstGap, 1.0f) << "eased, not snapped";
    // Stopping freezes the progress along the spline, but the transform goes on easing, so it can
    // settle on a target that no longer moves.
    f->StopFollow();
    Step(120);
    const Vector3 target = f->Follower()->GetOffsetPosition();
    EXPECT_LT(glm::length(f->GetTransform().GetPosition() - target), 0.05f);
    EXPECT_NEAR(target.x, -3.0f, 1e-3f);
    EXPECT_NEAR(target.y, 1.0f, 1e-3f);

    f->ignoreYOffset = true;
    // The touch takes the current offset as the new base. With ignoreYOffset set, the height of 1
    // is dropped and only the -3 remains.
    f->OnTouchStart();
    EXPECT_EQ(f->GetBaseOffset(), Vector3(-3.0f, 0.0f, 0.0f));
    f->ResetOffset();
    EXPECT_EQ(f->GetOffset(), Vector3(0.0f));
    EXPECT_NEAR(f->GetInclinationAtCurrent(), 0.0f, 1e-3f);
}

TEST_F(SplineFollowingTest, TheHelpersQueriesAndEndEdits)
{
    PlatformV2* p = Platform(1, {0, 0, 10}, 20.0f, 10.0f, nullptr, true);
    SplineHelper* h = p->GetMainSpline();
    const SplineResult atEnd = h->GetEvaluatedResult(1.0);
    // A percent above 1 is held at the end and does not extrapolate.
    const SplineResult past = h->GetEvaluatedResult(1.5);
    EXPECT_EQ(past.position, atEnd.position);
    EXPECT_FLOAT_EQ(past.size, 10.0f);
    EXPECT_NEAR(glm::length(h->GetEndJoint().Position - Vector3(20, 0, 30)), 0.0f, 1e-4f);
    // The platform stands at z = 10, so the end at world z = 30 is 20 deep in its own frame.
    EXPECT_NEAR(h->DefEndZ(), 20.0f, 1e-4f) << "the end's depth in the platform's frame";
    // A point 3 units above the middle must still map back to the middle of the curve.
    const double mid = h->GetPercentForPosition(h->GetEvaluatedResult(0.5).position + Vector3(0, 3, 0));
    EXPECT_NEAR(mid, 0.5, 0.02);
    EXPECT_NEAR(h->GetWorldDistance(), p->GetLength(), 1e-5f);
    // Travel turns a distance into a percent, and measuring the length up to that percent should
    // give the 5 units back.
    EXPECT_NEAR(h->GetSpline()->CalculateLength(0.0, h->Travel(5.0f)), 5.0f, 0.05f);

    int dirty = 0;
    // A call for another spline adds 100, so a wrong sender cannot pass for a correct count.
    SplineHelper::onDirty.Subscribe([&](SplineHelper* s) { dirty += s == h ? 1 : 100; });
    Spline& s = *h->GetSpline();
    SplinePoint end = s.GetPoint(2, SplineSpace::Local);
    // Tangents 2 units either side of the point make it visible whether they move along when the
    // end is shifted.
    end.tangent = end.position + Vector3(0, 0, -2);
    end.tangent2 = end.position + Vector3(0, 0, 2);
    s.SetPoint(2, end, SplineSpace::Local);
    h->AdjustEndLength(35.0f);
    const SplinePoint moved = s.GetPoint(2, SplineSpace::Local);
    EXPECT_FLOAT_EQ(moved.position.z, 35.0f);
    EXPECT_EQ(moved.tangent - moved.position, Vector3(0, 0, -2));
    EXPECT_EQ(moved.tangent2 - moved.position, Vector3(0, 0, 2));
    EXPECT_EQ(dirty, 1);
    // The raw joint is worked out from the edited spline, 35 + 10 = 45, while the stored one keeps
    // the 30 from before the edit.
    EXPECT_NEAR(h->GetEndJointRaw().Position.z, 45.0f, 1e-4f);
    EXPECT_NEAR(h->GetEndJoint().Position.z, 30.0f, 1e-4f) << "the stored joint is from Init";

    h->ResetSpine();
    EXPECT_EQ(s.GetPoint(2, SplineSpace::Local).position, Vector3(20, 0, 20));
    // The reset and this call together raise the event just once, bringing the count from 1 to 2.
    h->ForceDirtySpline();
    EXPECT_EQ(dirty, 2);
}

TEST_F(SplineFollowingTest, ABlendKeepsTheFollowerInPlaceAndASecondWithinTheCooldownIsIgnored)
{
    PlatformV2* a = Platform(1, {0, 0, 0}, 40.0f, 20.0f);
    PlatformV2* b = Platform(2, {3, 0, 0}, 40.0f, 20.0f);
    PlatformV2* c = Platform(3, {-3, 0, 0}, 40.0f, 20.0f);
    SplineFollowerHelper* f = Follower(a->GetMainSpline());
    // 10 of 40 units is a quarter of the way, which the blend has to preserve on a parallel spline
    // of equal length.
    f->SetDistance(10.0f);
    std::vector<SplineHelper*> switched;
    SplineFollowerHelper::onSplineSwitched.Subscribe([&](SplineHelper* s) { switched.push_back(s); });

    f->BlendToSpline(b->GetMainSpline(), 0.5f);
    f->BlendToSpline(c->GetMainSpline(), 0.5f); // within the cooldown
    EXPECT_EQ(f->CurrentSplineHelper(), b->GetMainSpline());
    // The follower stays at x = 0 while the new spline lies at x = 3, so its offset becomes 0 - 3
    // = -3. At a width of 20 up to 8 is allowed, so nothing is clamped.
    EXPECT_NEAR(f->GetOffset().x, -3.0f, 1e-3f) << "3 units to the left of the new spline";
    EXPECT_NEAR(f->GetBaseOffset().x, -3.0f, 1e-3f);
    EXPECT_NEAR(f->GetPercent(), 0.25, 1e-3);
    EXPECT_TRUE(switched.empty());

    // 40 frames are about 0.67 s. The switch is reported only after the blend, and exactly once,
    // since the ignored request must not add its own.
    Step(40); // past the 0.5 s cooldown
    EXPECT_EQ(switched, std::vector<SplineHelper*>{b->GetMainSpline()});
    f->BlendToSpline(c->GetMainSpline(), 0.5f);
    EXPECT_EQ(f->CurrentSplineHelper(), c->GetMainSpline());
    // Still at x = 0, now measured from the spline at x = -3: 0 - (-3) = 3.
    EXPECT_NEAR(f->GetOffset().x, 3.0f, 1e-3f) << "now 3 units to the right of the third";
}

TEST_F(SplineFollowingTest, ASplineWithoutAPlatformFallsBackToItsParentsMainSpline)
{
    PlatformV2* p = Platform(1, {0, 0, 0}, 30.0f, 10.0f);
    // A side spline below the platform that no platform initialised.
    GameObject* side = GameObject::Create("SideSpline", &p->GetTransform());
    auto* spline = side->AddComponent<Spline>();
    spline->SetPoints({SplinePoint({2, 0, 0}), SplinePoint({2, 0, 3})});
    auto* sideHelper = side->AddComponent<SplineHelper>();
    SplineFollowerHelper* f = Follower(sideHelper);
    f->StartFollow(30.0f, false);
    LogCapture log;
    // The side spline is only 3 units long, so at 0.5 units a frame its end comes after about 6
    // frames and the rest run on the main spline.
    Step(30);
    EXPECT_EQ(f->CurrentSplineHelper(), p->GetMainSpline());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Follower end reached attached platform null! Curr spline helper name: SideSpline"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Falling back to main path's spline - Platform1"));

    // A null spline is refused with a warning and the current one is kept.
    f->SetSpline(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Set spline null, Curr Spline Helper: MainSpline"));
    EXPECT_EQ(f->CurrentSplineHelper(), p->GetMainSpline());
}

} // namespace
