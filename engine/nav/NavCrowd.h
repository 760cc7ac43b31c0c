// The crowd that moves every navigation agent: per agent a position on the mesh, a velocity and a
// steering corner; agents walking to one destination share a NavFlowField. Each update steers,
// avoids neighbours (a grid over the crowd), resolves overlaps, keeps agents on the mesh; phases whose agents
// are independent run on worker threads, alike for any number. Owned by NavMeshWorld; no transforms.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavFlowField.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine
{

/// How one agent moves, as the crowd sees it.
struct NavCrowdAgentParams
{
    float radius = 0.5f;           ///< world units
    float maxSpeed = 3.5f;         ///< world units per second (0 holds the agent)
    float maxAcceleration = 8.0f;  ///< world units per second squared
    float stoppingDistance = 0.0f; ///< the agent arrives this far from its goal (at least radius)
    float avoidanceSeconds = 1.0f; ///< how far ahead it looks for collisions (0: separation only)
    /// 0 (most important) .. 99: an agent steers and slows for neighbours as important as it or
    /// more, not for less important ones, and gives way to more important ones when they touch.
    int priority = 50;
};

class NavCrowd
{
public:
    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Starts over on `nav` (every agent and destination is dropped). The objects must outlive it.
    void Reset(const dtNavMesh* nav, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    /// Adds an agent at `pos` on polygon `polyRef`; returns its index.
    int AddAgent(const Vector3& pos, std::uint32_t polyRef, const NavCrowdAgentParams& params);
    /// Takes the agent out; its index may be handed to a later agent.
    void RemoveAgent(int index);
    /// New parameters, used from the next update.
    void SetParams(int index, const NavCrowdAgentParams& params);
    /// Sends the agent to `pos` on `polyRef`, sharing the way with agents sent to the same place.
    void SetTarget(int index, std::uint32_t polyRef, const Vector3& pos);
    /// Forgets the agent's target; it slows to a halt.
    void ResetTarget(int index);
    /// Sets the velocity (world units per second), e.g. to carry motion through a mesh rebuild.
    void SetVelocity(int index, const Vector3& velocity);

    /// Moves every agent `seconds` forward.
    void Update(float seconds);
    /// Threads an update may use, the caller's included (1: none besides it). Results do not
    /// depend on it.
    int GetThreadCount() const { return m_pool ? m_pool->ThreadCount() : 1; }
    void SetThreadCount(int threads);

    /// The agent's foot point on the mesh.
    Vector3 Position(int index) const { return m_agents[std::size_t(index)].pos; }
    /// The velocity it steers with, world units per second.
    Vector3 Velocity(int index) const { return m_agents[std::size_t(index)].vel; }
    /// LookRotation of the velocity on the ground plane, as of the last update (worked out on the
    /// worker threads with the rest of it); the identity while the agent moves slower than 0.1.
    Quaternion Heading(int index) const { return m_heading[std::size_t(index)]; }
    /// True while the agent has a target.
    bool HasTarget(int index) const { return m_agents[std::size_t(index)].group >= 0; }
    /// True once the agent has arrived (within its stopping distance, or packed against agents
    /// resting at the same goal); it then rests until given a new target, giving way to walkers
    /// pressing past and drifting back if pushed out of the resting crowd.
    bool HasArrived(int index) const { return m_agents[std::size_t(index)].arrived; }
    /// Walking distance to the goal: to the steering corner, then the string-pulled way over the
    /// next few portals, then the field's distance from there.
    float Remaining(int index) const;
    /// Neighbours in reach per agent in the last update (each heeds its nearest 24 at most): how
    /// tightly the crowd walks, which the steering's cost follows. 0 with no agents.
    float MeanNeighbours() const;

private:
    struct Agent
    {
        bool active = false;
        bool arrived = false;
        bool hasCorner = false;
        bool cornerIsGoal = false;
        int group = -1;
        int part = 0;
        int refreshIn = 0;
        std::uint32_t poly = 0;
        std::uint32_t cornerPoly = 0;
        float cornerRest = 0.0f;
        float arrivedRemaining = 0.0f;
        float movedSpeed = 0.0f;  ///< how fast the agent actually moved in the last update
        float heldSeconds = 0.0f; ///< how long it has been held up against resting agents
        Vector3 pos{0, 0, 0};
        Vector3 vel{0, 0, 0};
        Vector3 corner{0, 0, 0};
        NavCrowdAgentParams params;
    };
    struct Group
    {
        NavFlowField field;
        int members = 0;
        int arrived = 0; ///< members that have arrived
    };
    void LeaveGroup(Agent& a);
    void RefreshCorner(Agent& a, int index);
    float PackedRadius(const Agent& a, float density) const;
    void BuildGrid();
    void GatherNeighbours(int index);
    void Prepare(int index);
    void Steer(int index, float seconds);
    /// One overlap pass for the agent: its position in `to` from every position in `from`.
    void OverlapPush(int index, const std::vector<Vector3>& from, std::vector<Vector3>& to);
    void MoveOntoMesh(int index, float seconds, const std::vector<Vector3>& solved, const dtNavMeshQuery& query);
    /// True when a move from `from` to `to` stays inside polygon `polyRef` (the move then ends at `to`
    /// on it, as a search along the surface would find).
    bool StaysInPolygon(std::uint32_t polyRef, const Vector3& from, const Vector3& to) const;
    /// True when the agent arrives in this update (it is marked once every agent has decided).
    bool Arrives(int index, float seconds);
    void PrepareThreadQueries();
    const dtNavMeshQuery& QueryFor(int thread) const;
    /// Runs `body(i, thread)` for every agent index, on the worker threads when there are some.
    template <class F> void ForEachAgent(F&& body);
    template <class F> void ForGathered(int index, F&& visit) const;

    const dtNavMesh* m_nav = nullptr;
    const dtNavMeshQuery* m_query = nullptr;
    const dtQueryFilter* m_filter = nullptr;
    std::vector<Agent> m_agents;
    std::vector<int> m_free;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::uint32_t m_frame = 0;

    // A grid over the crowd's extent, rebuilt every update without allocating once grown; cells are
    // numbered row by row and their agents stored cell after cell.
    float m_cellSize = 2.0f;
    int m_gridCols = 0, m_gridRows = 0;
    std::vector<int> m_cellStart; ///< per cell, its first slot in m_slots (one more: the end)
    std::vector<int> m_agentCell; ///< per agent, its cell
    struct Slot
    {
        float x, z, radius; ///< the agent's position and radius, copied for a compact scan
        int index;          ///< the agent's
    };
    std::vector<Slot> m_slots;
    /// What steering reads of a neighbour, per agent, packed, as the update began.
    struct Mover
    {
        float x, z, vx, vz, radius;
        int priority;
        bool arrived;
    };
    std::vector<Mover> m_movers;
    std::vector<int> m_neighbours;     ///< per agent kMaxNeighbours slots: those within reach this update
    std::vector<int> m_neighbourCount; ///< per agent, slots used
    std::vector<Vector3> m_newPos;     ///< per agent, the position being solved this update
    std::vector<Vector3> m_pushedPos;  ///< per agent, the position after an overlap pass
    std::vector<char> m_arriving;      ///< per agent, 1 when it arrives in this update
    std::vector<Quaternion> m_heading; ///< per agent, see Heading()

    // Worker threads, and a query object of its own for each worker (queries keep scratch state).
    std::unique_ptr<WorkerPool> m_pool;
    struct QueryDeleter
    {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::vector<std::unique_ptr<dtNavMeshQuery, QueryDeleter>> m_threadQueries;
    const dtNavMesh* m_threadQueriesNav = nullptr; ///< the mesh m_threadQueries were made for
};

} // namespace engine
