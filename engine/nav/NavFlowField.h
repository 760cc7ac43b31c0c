// The way to one destination from every polygon of the combined navigation mesh: a Dijkstra search
// outward from the destination over polygon adjacency, giving each polygon its next polygon, the
// portal between them and the walking distance left. Built once per destination and mesh and shared
// by every agent walking there (NavCrowd); it never moves an agent.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine
{

class NavFlowField
{
public:
    /// The first corner of the string-pulled way from a point, and what lies after it.
    struct Corner
    {
        Vector3 point{0, 0, 0}; ///< where to walk straight to
        float rest = 0.0f;      ///< walking distance from `point` to the goal, world units
        bool isGoal = false;    ///< `point` is the goal itself (slow down and stop there)
        int part = 0;           ///< which goal: 0 the destination, else a nearest reachable point
    };

    /// Builds the field toward `targetPos` on polygon `targetRef` of the mesh's single tile.
    /// Polygons that cannot reach it lead instead to the point of their own connected part that is
    /// nearest the target (a partial path).
    void Build(const dtNavMesh& nav, const dtNavMeshQuery& query, const dtQueryFilter& filter, std::uint32_t targetRef,
               const Vector3& targetPos);
    /// The polygon and point the field was built toward.
    std::uint32_t TargetRef() const { return m_targetRef; }
    const Vector3& TargetPos() const { return m_targetPos; }
    /// Goal of `part` (0 is the target itself).
    const Vector3& Goal(int part) const { return m_goals[std::size_t(part)]; }
    /// String-pulls from `from` on polygon `polyRef` along the field over at most `maxPortals`
    /// portals. False when the polygon leads nowhere (not in the field).
    bool Steer(std::uint32_t polyRef, const Vector3& from, int maxPortals, Corner& out) const;

private:
    struct Node
    {
        int next = -1;         ///< polygon after this one, -1 at a goal or when not in the field
        int part = -1;         ///< goal index, -1 when not in the field
        float cost = 1e30f;    ///< walking distance from `mid` to the goal
        Vector3 left{0, 0, 0}; ///< portal to `next`, seen walking towards the goal
        Vector3 right{0, 0, 0};
        Vector3 mid{0, 0, 0}; ///< portal midpoint (the goal point for a goal polygon)
    };
    void Search(const dtNavMesh& nav, std::vector<int>& seeds);

    std::uint32_t m_targetRef = 0;
    std::uint32_t m_polyMask = 0;
    Vector3 m_targetPos{0, 0, 0};
    std::vector<Node> m_nodes;
    std::vector<Vector3> m_goals;
};

} // namespace engine
