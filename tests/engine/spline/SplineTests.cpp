/*
 * Checks that a spline, the mesh built along it and an object travelling on it agree on the same
 * geometry. Each test puts a Spline on a GameObject, gives it points and reads it back by percent
 * (0 to 1) or by distance; the mesh and follower tests add a component that takes its shape or
 * path from that spline. Meshes are fetched again after each edit and must reflect it, while the
 * follower advances only as frames are stepped.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace engine::test
{

class SplineTest : public testing_support::EngineTest
{
protected:
    /// A winding path of `n` points, 2 units apart in z, swinging in x.
    static std::vector<SplinePoint> Winding(int n)
    {
        std::vector<SplinePoint> pts;
        // Point i lies at x = 3 sin(0.7 i), z = 2 i, so 15 points end at z = 28. Since z always
        // grows, the path never doubles back, which the projection and heading checks depend on.
        for (int i = 0; i < n; ++i)
        {
            SplinePoint p(Vector3(3.0f * std::sin(i * 0.7f), 0, 2.0f * i));
            // Every point has the same size, so the expected size and mesh width are 3.5 wherever
            // the path is sampled.
            p.size = 3.5f;
            pts.push_back(p);
        }
        return pts;
    }
};

TEST_F(SplineTest, EvaluationPassesThroughPointsAndGivesAFrame)
{
    for (SplineType type : {SplineType::CatmullRom, SplineType::Linear, SplineType::Bezier})
    {
        SCOPED_TRACE(int(type));
        auto* s = GameObject::Create("S")->AddComponent<Spline>();
        s->SetType(type);
        s->SetPoints(Winding(6));
        for (int i = 0; i < 6; ++i)
        {
            // Goes from point index to percent and back to a position, so an error in either
            // conversion shows as a distance from the control point.
            const SplineSample r = s->Evaluate(s->GetPointPercent(i));
            EXPECT_NEAR(glm::distance(r.position, s->GetPoint(i).position), 0.0f, 1e-4f);
            EXPECT_NEAR(r.size, 3.5f, 1e-5f);
            EXPECT_NEAR(glm::length(r.forward), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(r.forward, r.up), 0.0f, 1e-4f);
            // The order up x forward gives right in this left-handed frame: (0,1,0) x (0,0,1) =
            // (1,0,0). Swapping the operands would point it left.
            EXPECT_NEAR(glm::distance(r.right, glm::cross(r.up, r.forward)), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::distance(r.rotation * Vec3::Forward, r.forward), 0.0f, 1e-3f);
            EXPECT_GT(r.forward.z, 0.0f);
        }
    }
    // A straight spline along +Z: right is +X and up is +Y (left-handed, Y up).
    auto* straight = GameObject::Create("Straight")->AddComponent<Spline>();
    straight->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 10})});
    const SplineSample mid = straight->Evaluate(0.5);
    EXPECT_NEAR(glm::distance(mid.position, Vector3(0, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(mid.right, Vec3::Right), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(mid.up, Vec3::Up), 0.0f, 1e-5f);
    EXPECT_NEAR(straight->CalculateLength(), 10.0f, 1e-3f);
    // Percents past the end are clamped rather than extrapolated, hence the exact comparison.
    EXPECT_EQ(straight->Evaluate(1.5).position, straight->Evaluate(1.0).position);
}

TEST_F(SplineTest, ProjectionAndTravelAgreeWithEvaluation)
{
    auto* s = GameObject::Create("S")->AddComponent<Spline>();
    s->SetPoints(Winding(15));
    const float length = s->CalculateLength();
    // The points span 28 units in z alone, so a path that also swings in x must be longer.
    EXPECT_GT(length, 28.0f);
    for (double p : {0.0, 0.05, 0.33, 0.5, 0.71, 0.98, 1.0})
    {
        SCOPED_TRACE(p);
        const SplineSample at = s->Evaluate(p);
        // Project undoes Evaluate. The sampled percents include both ends, where a search has path
        // on one side only.
        EXPECT_NEAR(s->Project(at.position).percent, p, 1e-3);
        // A point pushed sideways projects back to the same place.
        EXPECT_NEAR(s->Project(at.position + at.right * 0.5f).percent, p, 2e-3);
        // CalculateLength turns a percent into a distance from the start and Travel turns it back,
        // so the two must be inverses.
        const double q = s->Travel(0.0, s->CalculateLength(0.0, p));
        EXPECT_NEAR(q, p, 1e-4);
    }
    const double from = 0.2;
    const double to = s->Travel(from, 5.0f);
    EXPECT_NEAR(s->CalculateLength(from, to), 5.0f, 1e-3f);
    EXPECT_NEAR(s->Travel(to, 5.0f, SplineDirection::Backward), from, 1e-4);
    // The straight line between the two positions is a little shorter than the 5 units along the
    // curve, hence the wide tolerance.
    EXPECT_NEAR(glm::distance(s->Evaluate(from).position, s->Evaluate(to).position), 5.0f, 0.5f);
    // Travelling farther than the path is long stops at exactly 1, or at exactly 0 going backward.
    EXPECT_EQ(s->Travel(0.9, 1000.0f), 1.0);
    EXPECT_EQ(s->Travel(0.1, 1000.0f, SplineDirection::Backward), 0.0);
    EXPECT_NEAR(s->Project({0, 0, -50}).percent, 0.0, 1e-9) << "a point before the start projects onto it";
}

TEST_F(SplineTest, LocalSplinesMoveWithTheirObjectAndPointsConvertBetweenSpaces)
{
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Spline>();
    s->SetSpace(SplineSpace::Local);
    s->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 10})}, SplineSpace::Local);
    const std::uint64_t rev = s->Revision();
    go->GetTransform().SetPosition({5, 1, 0});
    EXPECT_NEAR(glm::distance(s->Evaluate(1.0).position, Vector3(5, 1, 10)), 0.0f, 1e-5f);
    // Moving the object alone must change the revision, so that users who cache by it notice that
    // the world positions have changed.
    EXPECT_NE(s->Revision(), rev);
    // Index 2 is one past the last point, so this appends. World (5,1,20) less the object's
    // position (5,1,0) is stored as local (0,0,20).
    s->SetPoint(2, SplinePoint({5, 1, 20}), SplineSpace::World);
    EXPECT_NEAR(glm::distance(s->GetPoint(2, SplineSpace::Local).position, Vector3(0, 0, 20)), 0.0f, 1e-5f);
    EXPECT_NEAR(s->CalculateLength(), 20.0f, 1e-2f);
    LogCapture log;
    // An index below zero and one past the end by more than one each log an error, and neither
    // changes the points.
    s->SetPoint(-1, SplinePoint());
    s->GetPoint(7);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(s->PointCount(), 3);
}

TEST_F(SplineTest, PathMeshTilesItsTextureByTheRepeatCountAndFollowsThePoints)
{
    GameObject* go = GameObject::Create("SplinePath");
    // The object sits away from the origin, so mixing up local and world coordinates would show in
    // the vertex checks.
    go->GetTransform().SetPosition({2, 0, 1});
    auto* s = go->AddComponent<Spline>();
    auto* mesh = go->AddComponent<SplineMesh>();
    const auto pts = Winding(15);
    for (int i = 0; i < 15; ++i)
    {
        s->SetPoint(i, pts[std::size_t(i)]);
        // Integer division keeps the count at 1 for i = 0 to 13; at i = 14, 15 / 15 adds one and
        // makes it 2.
        mesh->GetChannel(0).SetCount((i + 1) / 15 + 1); // one more repetition per 15 points
    }
    ASSERT_EQ(mesh->GetChannel(0).GetCount(), 2);
    const SplineMeshData& m = mesh->GetMesh();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.positions.size(), m.uvs.size());
    ASSERT_EQ(m.positions.size(), m.normals.size());
    float vMax = 0.0f;
    for (const Vector2& uv : m.uvs)
    {
        vMax = std::max(vMax, uv.y);
    }
    // The v coordinate runs from 0 to the repeat count along the path, so two repetitions end at
    // 2.
    EXPECT_NEAR(vMax, 2.0f, 1e-4f);
    EXPECT_NEAR(m.uvs.front().y, 0.0f, 1e-6f);
    // Width follows the point size; vertices are local to the mesh's object.
    EXPECT_NEAR(glm::distance(m.positions[0], m.positions[1]), 3.5f, 1e-3f);
    // The first two vertices are the two edges of the first cross-section. Their midpoint is local
    // (-2,0,-1), which the object at (2,0,1) brings back to the first point at the origin.
    const Vector3 firstWorld = go->GetTransform().TransformPoint((m.positions[0] + m.positions[1]) * 0.5f);
    EXPECT_NEAR(glm::distance(firstWorld, pts[0].position), 0.0f, 1e-4f);
    // Every top triangle faces up (the walkable side for navigation).
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
    {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
        // The winding order decides the sign of this cross product. A collapsed triangle would
        // give zero and fail too.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    // The size is copied out before the edit, because `m` refers to the mesh's own data and may
    // change with it.
    const std::size_t before = m.positions.size();
    const std::uint64_t revision = mesh->MeshRevision();
    s->SetPoint(15, SplinePoint(Vector3(0, 0, 32)));
    EXPECT_GT(mesh->GetMesh().positions.size(), before);
    EXPECT_NE(mesh->MeshRevision(), revision);
    mesh->GetChannel(0).SetCount(1);
    float vEnd = 0.0f;
    for (const Vector2& uv : mesh->GetMesh().uvs)
    {
        vEnd = std::max(vEnd, uv.y);
    }
    EXPECT_NEAR(vEnd, 1.0f, 1e-4f);

    // Thickness adds a bottom and two sides; an empty spline gives an empty mesh.
    const std::size_t flatTris = mesh->GetMesh().indices.size();
    // A flat strip has one surface and a thick one four: top, bottom, left and right. The exact
    // factor of four leaves no room for end caps.
    mesh->GetChannel(0).SetThickness(0.2f);
    EXPECT_EQ(mesh->GetMesh().indices.size(), flatTris * 4);
    s->SetPoints({});
    EXPECT_TRUE(mesh->GetMesh().indices.empty());
}

TEST_F(SplineTest, FollowerKeepsUniformSpeedAndReportsTheEndOnce)
{
    GameObject* track = GameObject::Create("Track");
    auto* s = track->AddComponent<Spline>();
    // Unevenly spaced points: uniform speed must not depend on them.
    s->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 1}), SplinePoint({0, 0, 10})});
    s->SetType(SplineType::Linear);
    GameObject* runner = GameObject::Create("Runner");
    auto* f = runner->AddComponent<SplineFollower>();
    f->SetSpline(s);
    f->SetFollowSpeed(3.0f);
    f->SetOffset({1, 0.5f, 0});
    int ends = 0;
    f->OnEndReached().Subscribe([&] { ++ends; });
    Step(60);
    // 60 frames make one second, so 3 units at this speed. The tolerance of 0.06 is just over one
    // frame of travel, 0.05.
    EXPECT_NEAR(f->GetDistance(), 3.0f, 0.06f);
    // The path runs along +Z, so the offset's x goes to world X and its y to world Y, while z
    // equals the distance travelled.
    EXPECT_NEAR(glm::distance(runner->GetTransform().GetPosition(), Vector3(1, 0.5f, f->GetDistance())), 0.0f, 1e-3f);
    // Four seconds in all would cover 12 units of a 10 unit path. The follower stops at the end
    // and spends about 40 frames there without reporting it again.
    Step(180);
    EXPECT_EQ(f->GetPercent(), 1.0);
    EXPECT_EQ(ends, 1);

    f->SetWrapMode(SplineWrapMode::Loop);
    // Percent is shared evenly between the segments, not by length: 0.9 is 0.8 of the way through
    // the second one, 1 + 0.8 * 9 = 8.2.
    f->SetPercent(0.9); // z = 8.2: 1.8 units from the end
    Step(45);           // 2.25 units: over the end and 0.45 into the next lap
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(f->GetDistance(), 0.45f, 0.06f);

    // Manual: the owner sets the percent; the object stays put.
    f->SetManual(true);
    const Vector3 held = runner->GetTransform().GetPosition();
    f->SetDistance(5.0f);
    // The result follows the new distance at once, with no frame stepped, while the object's
    // transform is left to its owner.
    EXPECT_NEAR(f->GetResult().position.z, 5.0f, 1e-3f);
    EXPECT_EQ(runner->GetTransform().GetPosition(), held);
}

} // namespace engine::test
