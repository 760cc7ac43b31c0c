/*
 * Runs navigation agents on small built scenes and checks where they go, how far apart they keep
 * and what they report. Most tests share a fixture that installs a NavMeshWorld in a fresh engine;
 * they build surfaces, add agents, set destinations, then step at 60 frames to the second and read
 * transforms and velocities back. Surfaces are built before a destination is set, since without a
 * mesh SetDestination fails. The thread comparison at the end makes its own engines instead, one
 * per run, so that whole runs can be compared byte for byte.
 */
#include "NavTestScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "tests/support/EngineTest.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace engine::test
{

/// Horizontal distance (the mesh lies within a voxel above the ground).
inline float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z)); }

// Tests reach the world through m_world and build their own ground, so a new test starts without a
// mesh. Agents and surfaces are held as plain pointers to components that belong to their game
// objects.
class NavTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the next line dereferences m_engine.
        EngineTest::SetUp();
        m_world = &NavMeshWorld::Install(*m_engine);
    }
    /// Steps until `done` holds or `seconds` of game time pass; returns whether it held.
    template <class F> bool StepUntil(F done, float seconds)
    {
        // A second counts as 60 steps, so 0.5 gives up after 30. The condition is tested before
        // each step and once more after the last, so one that already holds costs no step and one
        // met by the final step still counts.
        for (int i = 0; i < int(seconds * 60.0f); ++i)
        {
            if (done())
            {
                return true;
            }
            Step();
        }
        return done();
    }
    static NavMeshAgent* MakeAgent(const std::string& name, const Vector3& at)
    {
        GameObject* go = GameObject::Create(name);
        // The object is moved before the component is added, so the agent finds its starting place
        // already in the transform.
        go->GetTransform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static void BuildAll(const std::vector<NavMeshSurface*>& surfaces)
    {
        // The result of each build is dropped here; a test that expects a build to fail calls
        // BuildNavMesh itself.
        for (NavMeshSurface* s : surfaces)
        {
            s->BuildNavMesh();
        }
    }

    NavMeshWorld* m_world = nullptr;
};

TEST_F(NavTest, ADrawnPathJoinsTwoPlatformsAndACrowdWalksAcross)
{
    // Two platforms 30 units apart (edges at z = 5 and z = 35). The far one is 16 wide: 100 agents
    // of radius 0.5 that keep apart need about 90 square units to stand on near the target.
    std::vector<NavMeshSurface*> surfaces = {MakePlatform("Start", {0, 0, 0}), MakePlatform("End", {0, 0, 43}, 16.0f)};
    BuildAll(surfaces);
    ASSERT_TRUE(m_world->HasNavMesh());
    std::vector<Vector3> corners;
    EXPECT_FALSE(m_world->CalculatePath({0, 0, 0}, {0, 0, 40}, corners)) << "no way across the gap yet";

    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i)
    {
        // Ten rows of ten, from -4 to 3.65 on both axes, which fits the platform's -5 to 5. The
        // spacing of 0.85 is less than two radii, so the agents start slightly overlapped and have
        // to spread out.
        agents.push_back(
            MakeAgent("Character" + std::to_string(i), {-4.0f + 0.85f * (i % 10), 0, -4.0f + 0.85f * (i / 10)}));
    }
    Step();
    EXPECT_EQ(m_world->ActiveAgentCount(), 100u);

    // The path arrives while the crowd is already standing on the mesh, and the two platforms are
    // built again along with it. The same query that failed above must now succeed.
    surfaces.push_back(MakePath(Stroke({0, 0, 0}, {0, 0, 40}, 120, 2.0f)));
    BuildAll(surfaces);
    EXPECT_TRUE(m_world->CalculatePath({0, 0, 0}, {0, 0, 40}, corners));
    const Vector3 target(0, 0, 40);
    for (NavMeshAgent* a : agents)
    {
        ASSERT_TRUE(a->SetDestination(target));
        EXPECT_TRUE(a->HasPath());
        EXPECT_FALSE(a->PathPending()) << "agents sharing a destination get their path at once";
    }
    // While the crowd files along the path each agent keeps its own place in it.
    Step(360);
    // Starts above any distance in the scene, so the first pair replaces it. Agents of radius 0.5
    // touch at 1.0, so the bound of 0.5 below allows some squeezing but not more than half.
    float closest = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i)
    {
        for (std::size_t j = i + 1; j < agents.size(); ++j)
        {
            closest = std::min(closest,
                               Flat(agents[i]->GetTransform().GetPosition(), agents[j]->GetTransform().GetPosition()));
        }
    }
    EXPECT_GT(closest, 0.5f) << "agents of radius 0.5 overlap by more than half";
    const bool arrived = StepUntil(
        [&]
        {
            for (NavMeshAgent* a : agents)
            {
                const Vector3 p = a->GetTransform().GetPosition();
                // The far platform begins at z = 35, so 35.5 means clearly on it and not on the
                // last of the path. The second test asks for a place within 7 of the target, which
                // lies 5 in from that edge.
                if (p.z < 35.5f || glm::distance(p, target) > 7.0f)
                {
                    return false;
                }
            }
            return true;
        },
        60.0f);
    // Counted for the failure message. It looks at the edge alone, so it can read 100 although an
    // agent is still more than 7 from the target.
    int across = 0;
    for (NavMeshAgent* a : agents)
    {
        across += a->GetTransform().GetPosition().z > 35.5f;
    }
    EXPECT_TRUE(arrived) << across << " of 100 agents reached the far platform";
}

TEST_F(NavTest, RebuildingUnderWalkingAgentsKeepsEveryAgentWhereItStands)
{
    // The platforms' facing edges are at z = 5 and z = 35, and a swing of zero makes the path
    // between them straight.
    std::vector<NavMeshSurface*> surfaces = {MakePlatform("Start", {0, 0, 0}), MakePlatform("End", {0, 0, 40}),
                                             MakePath(Stroke({0, 0, 0}, {0, 0, 40}, 80, 0.0f))};
    BuildAll(surfaces);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i)
    {
        // Five columns and four rows 1.5 apart: x runs from -3 to 3 and z from -3 to 1.5.
        agents.push_back(MakeAgent("A" + std::to_string(i), {-3.0f + 1.5f * (i % 5), 0, -3.0f + 1.5f * (i / 5)}));
        ASSERT_TRUE(agents.back()->SetDestination({0, 0, 40}));
    }
    // Three seconds of walking, so that the rebuild meets agents in motion and not a crowd at its
    // start.
    Step(180);
    std::vector<Vector3> before;
    for (NavMeshAgent* a : agents)
    {
        before.push_back(a->GetTransform().GetPosition());
    }
    BuildAll(surfaces);
    Step();
    for (std::size_t i = 0; i < agents.size(); ++i)
    {
        // The bound of 0.2 leaves room for the one step walked since the positions were noted. An
        // agent put back at its start or moved elsewhere on the mesh would exceed it.
        EXPECT_LT(glm::distance(agents[i]->GetTransform().GetPosition(), before[i]), 0.2f);
        EXPECT_TRUE(agents[i]->IsOnNavMesh());
        EXPECT_TRUE(agents[i]->HasPath());
    }
    // No destination is set again after the rebuild, so arriving shows that the agents still
    // follow the one they had.
    EXPECT_TRUE(StepUntil(
        [&]
        {
            for (NavMeshAgent* a : agents)
            {
                if (a->GetTransform().GetPosition().z < 35.5f)
                {
                    return false;
                }
            }
            return true;
        },
        40.0f));
}

TEST_F(NavTest, DisabledAgentsLeaveTheCrowdAndComeBackWhereTheirTransformIs)
{
    MakePlatform("Ground", {0, 0, 0}, 30.0f)->BuildNavMesh();
    NavMeshAgent* a = MakeAgent("A", {-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    Step(30);
    EXPECT_GT(glm::length(a->GetVelocity()), 0.5f);
    a->SetEnabled(false);
    // Read without a step in between: disabling takes the agent out of the count and drops its
    // path at once.
    EXPECT_EQ(m_world->ActiveAgentCount(), 0u);
    EXPECT_FALSE(a->HasPath());
    const Vector3 held = a->GetTransform().GetPosition();
    Step(30);
    // Compared exactly, since nothing should write the transform during these 30 steps.
    EXPECT_EQ(a->GetTransform().GetPosition(), held) << "the crowd no longer moves a disabled agent";
    a->GetTransform().SetPosition({0, 0, 8});
    a->SetEnabled(true);
    // Also read before any step: enabling puts the agent on the mesh at the place its transform
    // holds now, not where it was disabled.
    EXPECT_TRUE(a->IsOnNavMesh());
    Step();
    EXPECT_LT(Flat(a->GetTransform().GetPosition(), {0, 0, 8}), 0.05f);
    EXPECT_LT(glm::length(a->GetVelocity()), 0.1f) << "re-enabled without a path";

    // Deactivating its object works the same way; a pooled object moved while inactive is
    // placed at its new position when it comes back.
    a->GetGameObject().SetActive(false);
    a->GetTransform().SetPosition({6, 0, -6});
    a->GetGameObject().SetActive(true);
    // The path lost on deactivation has to be set again. The goal lies at x = -10, so one step
    // moves the agent a little below 6, within the 0.2 allowed; an agent put back at its old
    // place, x = 0, would fail.
    ASSERT_TRUE(a->SetDestination({-10, 0, -6}));
    Step();
    EXPECT_NEAR(a->GetTransform().GetPosition().x, 6.0f, 0.2f);
}

TEST_F(NavTest, StoppingResettingAndWarping)
{
    MakePlatform("Ground", {0, 0, 0}, 40.0f)->BuildNavMesh();
    NavMeshAgent* a = MakeAgent("A", {0, 0, -15});
    a->SetStoppingDistance(3.0f);
    ASSERT_TRUE(a->SetDestination({0, 0, 15}));
    const float start = a->GetRemainingDistance();
    // From z = -15 to z = 15 on open ground is 30 in a straight line. The distance can be read
    // right after SetDestination, without a step.
    EXPECT_NEAR(start, 30.0f, 0.5f);
    Step(60);
    EXPECT_LT(a->GetRemainingDistance(), start - 2.0f);

    a->SetIsStopped(true);
    // A second and a half in which to brake. Stopping keeps the path, so clearing the flag is
    // enough to walk on, unlike ResetPath further down.
    Step(90);
    EXPECT_LT(glm::length(a->GetVelocity()), 0.05f);
    EXPECT_TRUE(a->HasPath());
    a->SetIsStopped(false);
    // Both conditions are needed. The agent is standing still when this begins, so speed alone
    // would hold at once, and distance alone would hold while it is still braking.
    ASSERT_TRUE(
        StepUntil([&] { return a->GetRemainingDistance() <= 3.0f && glm::length(a->GetVelocity()) < 0.05f; }, 20.0f));
    EXPECT_GT(a->GetRemainingDistance(), 2.0f) << "stops near the stopping distance, not at the target";
    EXPECT_TRUE(a->HasPath());

    a->ResetPath();
    EXPECT_FALSE(a->HasPath());
    // Without a path the remaining distance is exactly zero, so a caller that takes a small
    // distance for arrival must look at HasPath as well.
    EXPECT_EQ(a->GetRemainingDistance(), 0.0f);

    ASSERT_TRUE(a->Warp({10, 0, 10}));
    EXPECT_LT(Flat(a->GetTransform().GetPosition(), {10, 0, 10}), 0.05f);
    EXPECT_NEAR(a->GetTransform().GetPosition().y, 0.0f, 0.2f) << "on the mesh, within a voxel of the ground";
    LogCapture log;
    // The ground ends at 20 on both axes, so there is no mesh near (100, 100). The warp returns
    // false and leaves a warning in the log.
    EXPECT_FALSE(a->Warp({100, 0, 100}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Warp"));
}

TEST_F(NavTest, AnAgentsVelocityIsTheCrowdsThroughARebuildAWarpAndLeavingTheCrowd)
{
    NavMeshSurface* ground = MakePlatform("Ground", {0, 0, 0}, 30.0f);
    ground->BuildNavMesh();
    NavMeshAgent* a = MakeAgent("A", {-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    Step(30);
    const Vector3 walking = a->GetVelocity();
    EXPECT_GT(glm::length(walking), 0.5f);
    ground->BuildNavMesh();
    ASSERT_TRUE(m_world->HasNavMesh()); // rebuilds now, under the walking agent
    // HasNavMesh above is what brings the rebuild about, with no step since `walking` was read, so
    // the two velocities must be equal and not merely close.
    EXPECT_EQ(a->GetVelocity(), walking) << "the motion is carried through a rebuild";
    Step();
    const Vector3 next = a->GetVelocity();
    EXPECT_GT(glm::length(next), 0.5f);
    ASSERT_TRUE(a->Warp({0, 0, 8}));
    // Zero straight after the warp, before a step. The destination outlasts it: nothing sets it
    // again, yet the agent is moving one step later.
    EXPECT_EQ(a->GetVelocity(), Vec3::Zero) << "a warped agent starts from rest";
    Step();
    EXPECT_GT(glm::length(a->GetVelocity()), 0.0f) << "and walks on to its destination";
    a->SetEnabled(false);
    EXPECT_EQ(a->GetVelocity(), Vec3::Zero);
}

TEST_F(NavTest, AHalfRateCrowdStillMovesAgentsEveryFrame)
{
    MakePlatform("Ground", {0, 0, 0}, 30.0f)->BuildNavMesh();
    m_world->SetCrowdUpdateInterval(2);
    NavMeshAgent* a = MakeAgent("A", {-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // Half a second to get up to speed, since the loop below asks for progress from its first
    // frame.
    Step(30);
    float last = a->GetTransform().GetPosition().x;
    for (int i = 0; i < 20; ++i)
    {
        Step();
        const float x = a->GetTransform().GetPosition().x;
        // With an interval of 2, an agent moved on crowd updates alone would stand still on
        // alternate frames and fail here. At 60 frames to the second, 0.02 a frame is 1.2 units a
        // second.
        EXPECT_GT(x, last + 0.02f) << "frame " << i;
        last = x;
    }
    EXPECT_TRUE(StepUntil([&] { return Flat(a->GetTransform().GetPosition(), {10, 0, 0}) < 0.3f; }, 15.0f));
}

// How tightly the crowd stands, as the steering saw it: a pair in each other's reach and one alone.
TEST_F(NavTest, TheCrowdCountsTheNeighboursInReachOfEachAgent)
{
    MakePlatform("Ground", {0, 0, 0}, 30.0f)->BuildNavMesh();
    EXPECT_EQ(m_world->CrowdMeanNeighbours(), 0.0f) << "no agents";
    MakeAgent("A", {-1, 0, 0});
    MakeAgent("B", {0, 0, 0});
    MakeAgent("Alone", {10, 0, 5});
    Step();
    // A and B stand 1 apart and count one another, and the third has nobody in reach: (1 + 1 + 0)
    // / 3.
    EXPECT_FLOAT_EQ(m_world->CrowdMeanNeighbours(), 2.0f / 3.0f);
}

TEST_F(NavTest, MissingMeshesAndUnreachablePlacesAreReported)
{
    LogCapture log;
    // Made before any mesh, this agent has to wait. It is the one that must be placed, without
    // further calls on it, once the ground is built below.
    NavMeshAgent* early = MakeAgent("Early", {0, 0, 0});
    EXPECT_FALSE(early->SetDestination({0, 0, 5})) << "no mesh exists yet";
    EXPECT_FALSE(early->IsOnNavMesh());

    NavMeshSurface* excluded = MakePlatform("Decor", {50, 0, 0});
    // MakePlatform sets no layer, so a mask of layer 8 alone leaves the platform's own box out,
    // and the surface has nothing to build from.
    excluded->SetLayerMask(LayerMask::OfLayer(8));
    EXPECT_FALSE(excluded->BuildNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no geometry"));

    MakePlatform("Ground", {0, 0, 0})->BuildNavMesh();
    Step();
    EXPECT_TRUE(early->IsOnNavMesh()) << "waiting agents are placed once a mesh appears";
    // The ground reaches z = 5, so z = 80 is far off the mesh and is refused outright. A place on
    // the mesh that cannot be walked to is treated differently: see the test with the gap between
    // two platforms.
    EXPECT_FALSE(early->SetDestination({0, 0, 80}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "destination"));
    Vector3 hit;
    // The point is 1 above the ground and within the reach of 2; the later one, 10 above, is not,
    // so that sample finds nothing.
    EXPECT_TRUE(m_world->SamplePosition({1, 1, 1}, 2.0f, hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.2f);
    EXPECT_FALSE(m_world->SamplePosition({1, 10, 1}, 2.0f, hit));

    // Removing the only surface's data removes the mesh; agents wait off it.
    for (NavMeshSurface* s : FindObjectsOfType<NavMeshSurface>())
    {
        // The search also returns Decor, whose build failed, so this is called on a surface with
        // no mesh of its own as well.
        s->RemoveData();
    }
    EXPECT_FALSE(m_world->HasNavMesh());
    EXPECT_FALSE(early->IsOnNavMesh());
}

TEST_F(NavTest, ALevelWithFivePlatformsAndADrawnPathIsOneConnectedMesh)
{
    const std::vector<NavMeshSurface*> surfaces = MakeLevel();
    BuildAll(surfaces);
    EXPECT_GT(m_world->PolygonCount(), 10);
    std::vector<Vector3> corners;
    // From the centre of the first platform to that of the last, 168 away, which needs the path to
    // join the platforms it crosses.
    EXPECT_TRUE(m_world->CalculatePath({-2, 0, 0}, {2, 0, 168}, corners));
    // Platforms stand at z = 42 times their index, so this goes from the second to the fourth.
    // There x runs from -4 to 8, which takes in -2.
    EXPECT_TRUE(m_world->CalculatePath({2, 0, 42}, {-2, 0, 126}, corners));
}

/// The closest two of `agents` stand apart, horizontally.
float ClosestPair(const std::vector<NavMeshAgent*>& agents)
{
    // With fewer than two agents this value is returned as it is, so a check that the distance
    // exceeds some bound passes with nothing compared.
    float closest = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i)
    {
        const Vector3 p = agents[i]->GetTransform().GetPosition();
        // Starting at i + 1 takes each pair once. A thousand agents make 499,500 pairs, which is
        // why callers measure at a few moments and not on each step.
        for (std::size_t j = i + 1; j < agents.size(); ++j)
        {
            closest = std::min(closest, Flat(p, agents[j]->GetTransform().GetPosition()));
        }
    }
    return closest;
}

TEST_F(NavTest, AThousandAgentsCrossTheStripAndRestRoundTheGoalWithoutOverlapping)
{
    // A level-sized scene: a 40 × 40 start platform, a drawn path 60 long, a 40 × 40 end platform.
    const Vector3 goal(0, 0, 100);
    BuildAll({MakePlatform("Start", {0, 0, 0}, 40.0f), MakePlatform("End", goal, 40.0f),
              MakePath(Stroke({0, 0, 0}, goal, 160, 6.0f))});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 1000; ++i)
    {
        // Rows of 35, 1.1 apart: x runs from -19 to 18.4 and z from -19 to 11.8, inside the
        // platform's -20 to 20. The division i / 35 is on whole numbers and gives the row.
        const Vector3 at(-19.0f + 1.1f * float(i % 35), 0, -19.0f + 1.1f * float(i / 35));
        agents.push_back(MakeAgent("C" + std::to_string(i), at));
    }
    for (NavMeshAgent* a : agents)
    {
        ASSERT_TRUE(a->SetDestination(goal));
    }
    // Squeezing from the platform into the strip, they still keep out of each other.
    Step(600);
    EXPECT_GT(ClosestPair(agents), 0.6f) << "agents of radius 0.5 overlap in the jam";
    const bool rested = StepUntil(
        [&]
        {
            for (NavMeshAgent* a : agents)
            {
                // The end platform begins at z = 80. Being across is not enough: the agents must
                // also have come to rest, since the spacing and spread below are measured on a
                // settled crowd.
                if (a->GetTransform().GetPosition().z < 80.5f || glm::length(a->GetVelocity()) > 0.05f)
                {
                    return false;
                }
            }
            return true;
        },
        240.0f);
    int across = 0;
    float farthest = 0.0f;
    for (NavMeshAgent* a : agents)
    {
        // Counts those past the edge whatever their speed, so the message can say 1000 when the
        // wait failed because some were still moving.
        across += a->GetTransform().GetPosition().z > 80.5f;
        farthest = std::max(farthest, Flat(a->GetTransform().GetPosition(), goal));
    }
    // An assertion and not an expectation: the bounds after it mean nothing for a crowd that is
    // still arriving.
    ASSERT_TRUE(rested) << across << " of 1000 agents are at rest on the end platform";
    EXPECT_GT(ClosestPair(agents), 0.8f) << "resting agents stand on each other";
    // They pack round the goal rather than spreading over the platform (a disc of radius 25 holds
    // them at 40% of the ground; the platform's corners are 28 from its centre).
    EXPECT_LT(farthest, 25.0f);
}

TEST_F(NavTest, AgentsGoToTheirOwnDestinationsAndFollowOneThatMoves)
{
    MakePlatform("Ground", {0, 0, 0}, 40.0f)->BuildNavMesh();
    struct Case
    {
        Vector3 from, to;
        int count;
    };
    // Two groups of thirty whose routes cross in the middle, and a single walker. Its case stays
    // last because walkers.back() is used for it below.
    const Case cases[] = {
        {{-12, 0, -12}, {12, 0, 12}, 30}, {{12, 0, -12}, {-12, 0, 12}, 30}, {{0, 0, -15}, {0, 0, 15}, 1}};
    std::vector<std::pair<NavMeshAgent*, Vector3>> walkers;
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.count; ++i)
        {
            // Six to a row, 1.1 apart, so thirty agents take five rows and the first group starts
            // between x = -12 and -6.5.
            NavMeshAgent* a = MakeAgent("W", c.from + Vector3(1.1f * float(i % 6), 0, 1.1f * float(i / 6)));
            ASSERT_TRUE(a->SetDestination(c.to));
            walkers.push_back({a, c.to});
        }
    }
    // One of the first group is sent elsewhere mid-walk.
    Step(60);
    NavMeshAgent* moved = walkers.front().first;
    ASSERT_TRUE(moved->SetDestination({-15, 0, -15}));
    // The noted goal has to change with the agent's own, or the distance check at the end would
    // measure to the old place.
    walkers.front().second = {-15, 0, -15};
    EXPECT_NEAR(moved->GetDestination().x, -15.0f, 0.1f);
    // They have been walking for a second, so low speed here means arrival and not a start still
    // to come. Where they came to rest is checked afterwards.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            for (auto& [a, to] : walkers)
            {
                if (glm::length(a->GetVelocity()) > 0.05f)
                {
                    return false;
                }
            }
            return true;
        },
        30.0f));
    for (auto& [a, to] : walkers)
    {
        // Thirty agents rest within a disc of about 3 round their goal.
        EXPECT_LT(Flat(a->GetTransform().GetPosition(), to), 4.0f) << "bound for " << to.x << ", " << to.z;
    }
    // This agent and the lone walker share their goals with nobody, so they must end much closer
    // than the 4.0 allowed to a group.
    EXPECT_LT(Flat(moved->GetTransform().GetPosition(), {-15, 0, -15}), 0.6f);
    EXPECT_LT(Flat(walkers.back().first->GetTransform().GetPosition(), {0, 0, 15}), 0.6f);
    std::vector<NavMeshAgent*> all;
    for (auto& [a, to] : walkers)
    {
        all.push_back(a);
    }
    EXPECT_GT(ClosestPair(all), 0.8f) << "the two groups crossed through each other or rest stacked";
}

TEST_F(NavTest, TheLessImportantOfTwoAgentsMeetingHeadOnMakesWay)
{
    MakePlatform("Ground", {0, 0, 0}, 30.0f)->BuildNavMesh();
    // The same meeting twice with the priorities exchanged, so the result cannot come from which
    // agent was made first or which way it walks.
    for (const auto& [first, second] : {std::pair{99, 0}, std::pair{0, 99}})
    {
        NavMeshAgent* a = MakeAgent("A", {0, 0, -10});
        NavMeshAgent* b = MakeAgent("B", {0.1f, 0, 10});
        a->SetAvoidancePriority(first);
        b->SetAvoidancePriority(second);
        ASSERT_TRUE(a->SetDestination({0, 0, 10}));
        ASSERT_TRUE(b->SetDestination({0.1f, 0, -10}));
        float swerveA = 0.0f, swerveB = 0.0f;
        for (int f = 0; f < 8 * 60; ++f)
        {
            Step();
            // The widest departure from its own straight line, which is x = 0 for A and x = 0.1
            // for B, kept over the whole walk because both come back to their line at the end.
            swerveA = std::max(swerveA, std::abs(a->GetTransform().GetPosition().x));
            swerveB = std::max(swerveB, std::abs(b->GetTransform().GetPosition().x - 0.1f));
        }
        // The lower number is the more important. In the first round A has 99 and B has 0, so
        // `important` is B's swerve and has to be less than half of A's.
        const float important = first < second ? swerveA : swerveB;
        const float other = first < second ? swerveB : swerveA;
        EXPECT_GT(other, 0.5f) << "priorities " << first << " and " << second;
        EXPECT_LT(important, other * 0.5f) << "priorities " << first << " and " << second;
        EXPECT_LT(Flat(a->GetTransform().GetPosition(), {0, 0, 10}), 0.6f);
        EXPECT_LT(Flat(b->GetTransform().GetPosition(), {0.1f, 0, -10}), 0.6f);
        // The pair must go before the next round: A has come to rest at z = 10, where the next B
        // starts.
        GameObject::Destroy(&a->GetGameObject());
        GameObject::Destroy(&b->GetGameObject());
        Step();
    }
}

TEST_F(NavTest, AnUnreachableDestinationLeadsToTheNearestReachablePoint)
{
    // Two platforms with a gap between them: the agent walks to the near edge and waits there.
    BuildAll({MakePlatform("Here", {0, 0, 0}, 10.0f), MakePlatform("There", {0, 0, 20}, 10.0f)});
    NavMeshAgent* a = MakeAgent("A", {0, 0, -3});
    // The goal is on the mesh, though on the other platform, so it is accepted and the agent gets
    // a path that leads part of the way.
    ASSERT_TRUE(a->SetDestination({2, 0, 20}));
    EXPECT_TRUE(a->HasPath());
    std::vector<Vector3> corners;
    // False means the goal was not reached, yet the corners are filled as far as the way goes, and
    // the last is the point nearest the goal.
    EXPECT_FALSE(m_world->CalculatePath({0, 0, -3}, {2, 0, 20}, corners));
    ASSERT_FALSE(corners.empty());
    const Vector3 nearest = corners.back();
    // The agent has not moved yet, so its speed is low at the first check. Asking for z above 2,
    // from a start at -3, keeps the wait from ending there.
    ASSERT_TRUE(StepUntil(
        [&] { return glm::length(a->GetVelocity()) < 0.05f && a->GetTransform().GetPosition().z > 2.0f; }, 10.0f));
    EXPECT_LT(Flat(a->GetTransform().GetPosition(), nearest), 0.8f) << "stops at the edge nearest the target";
    EXPECT_GT(a->GetTransform().GetPosition().z, 4.0f);
    EXPECT_TRUE(a->HasPath());
}

namespace
{
/// A crowd on two platforms `length` apart joined by a path: `agents` agents, half on each platform walking through
/// one another to the other (avoidance and overlaps take part), or all on the first walking to the second (they
/// arrive and pack round the goal).
struct ThreadedCrowd
{
    int agents;
    float length;
    int frames;
    bool oneWay;
};

/// Positions, velocities and distances left of every agent after the crowd's frames, on `threads` threads; `arrived`
/// counts those that have come to rest near their goal.
std::vector<float> CrowdAfter(const ThreadedCrowd& crowd, int threads, int& arrived)
{
    // The process id and thread count in the name keep test processes running side by side out of
    // one another's folders.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("swarmline-test-nav-threads-" + std::to_string(::getpid()) + "-" + std::to_string(threads));
    std::vector<float> state;
    arrived = 0;
    {
        // The engine lives in this inner block so that it is gone before its data folder is
        // removed below.
        EngineSettings settings;
        settings.dataFolder = dir.string();
        Engine engine(settings);
        NavMeshWorld& world = NavMeshWorld::Install(engine);
        world.SetCrowdThreads(threads);
        EXPECT_EQ(world.GetCrowdThreads(), threads);
        const Vector3 west(0, 0, 0), east(0, 0, crowd.length);
        for (NavMeshSurface* s : {MakePlatform("West", west, 36.0f), MakePlatform("East", east, 36.0f),
                                  MakePath(Stroke(west, east, 140, 4.0f))})
        {
            s->BuildNavMesh();
        }
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < crowd.agents; ++i)
        {
            const bool first = crowd.oneWay || i % 2 == 0;
            // The agent's index on its own platform. With two groups, agent 5 is on the second
            // platform (odd) and is number 2 there.
            const int k = crowd.oneWay ? i : i / 2;
            GameObject* go = GameObject::Create("A" + std::to_string(i));
            // Rows of 28, 1.05 apart. The larger crowd has 800 on a platform, which fills z from
            // -15 to 14.4 about its centre, inside the 18 on either side.
            go->GetTransform().SetPosition(
                {-14.5f + 1.05f * float(k % 28), 0, (first ? -15.0f : crowd.length - 15.0f) + 1.05f * float(k / 28)});
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
        engine.Step(1.0f / 60.0f);
        for (std::size_t i = 0; i < agents.size(); ++i)
        {
            // The same test that chose the platform, so an agent is sent to the one it does not
            // stand on.
            EXPECT_TRUE(agents[i]->SetDestination(crowd.oneWay || i % 2 == 0 ? east : west));
        }
        for (int f = 0; f < crowd.frames; ++f)
        {
            engine.Step(1.0f / 60.0f);
        }
        for (NavMeshAgent* a : agents)
        {
            const Vector3 p = a->GetTransform().GetPosition(), v = a->GetVelocity();
            // Six floats an agent, in order of creation, so equal offsets in two runs belong to
            // the same agent. The vertical velocity is left out.
            state.insert(state.end(), {p.x, p.y, p.z, v.x, v.z, a->GetRemainingDistance()});
            arrived += a->GetRemainingDistance() < 12.0f && glm::length(v) < 0.1f ? 1 : 0;
        }
    }
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(dir, ec);
    return state;
}
} // namespace

TEST(NavThreads, AgentsMoveExactlyAlikeForAnyNumberOfThreads)
{
    // A small crowd that arrives (the workers join from a few hundred agents) and a large one still crossing.
    for (const ThreadedCrowd& crowd : {ThreadedCrowd{300, 40.0f, 1200, true}, ThreadedCrowd{1600, 70.0f, 240, false}})
    {
        int arrivedOne = 0;
        // The run on one thread is the reference for the others.
        const std::vector<float> one = CrowdAfter(crowd, 1, arrivedOne);
        if (crowd.oneWay)
        {
            EXPECT_GT(arrivedOne, 20) << "the first of the small crowd arrive, so arrivals are compared too";
        }
        // Seven divides neither 300 nor 1600, so an equal split of the agents is not possible
        // there.
        for (int threads : {2, 4, 7})
        {
            int arrivedMany = 0;
            const std::vector<float> many = CrowdAfter(crowd, threads, arrivedMany);
            // Has to stop the test on a mismatch, because memcmp below reads one.size() floats
            // from both arrays.
            ASSERT_EQ(many.size(), one.size());
            EXPECT_EQ(arrivedMany, arrivedOne);
            // Bytes are compared, not values, so even a zero of the other sign counts as a
            // difference. Any result that depended on the order in which threads finish would show
            // up here.
            EXPECT_EQ(std::memcmp(many.data(), one.data(), one.size() * sizeof(float)), 0)
                << crowd.agents << " agents, " << threads << " threads";
        }
    }
}

} // namespace engine::test
