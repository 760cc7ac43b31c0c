// The navigation world: one combined Detour mesh built over every enabled NavMeshSurface, the
// query object, and one crowd (NavCrowd) that steers every enabled NavMeshAgent. Stepped from the
// engine's Navigation phase; a surface build marks it dirty and the mesh is rebuilt once before the
// next query or step, keeping every agent where it stands. Agents that walk to the same destination
// share one search over the mesh (a NavFlowField). It owns every Recast/Detour object; components
// own none.
#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine
{

class Engine;
class NavMeshAgent;
class NavMeshSurface;

class NavMeshWorld
{
public:
    /// Creates the world, installs it into `engine` (which owns it) and adds its step to the
    /// Navigation phase. Enabled surfaces and agents are adopted. Installing
    /// twice returns the existing world.
    static NavMeshWorld& Install(Engine& engine);
    /// The installed world, or null.
    static NavMeshWorld* Current();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    /// Voxel and agent settings of the combined mesh (applied at the next build).
    const NavMeshBuildSettings& GetSettings() const { return m_settings; }
    void SetSettings(const NavMeshBuildSettings& settings);

    /// Frames per crowd update (default 1). With 2 the crowd steps every second frame over both
    /// frames' time and agents coast on their velocity in between: half the cost, a 30 Hz crowd.
    int GetCrowdUpdateInterval() const { return m_crowdInterval; }
    void SetCrowdUpdateInterval(int frames) { m_crowdInterval = frames < 1 ? 1 : frames; }
    /// Threads the crowd update may use, this one included (default: half the processors, at most
    /// 4). Agents move exactly alike for any number.
    int GetCrowdThreads() const;
    void SetCrowdThreads(int threads);
    /// One frame: rebuild if dirty, follow moved agents, update the crowd, write transforms back.
    void Step(float deltaSeconds);
    /// Rebuilds the combined mesh now if a surface changed. Returns whether a mesh exists.
    bool Rebuild();
    /// True when a combined mesh exists (after Rebuild).
    bool HasNavMesh();
    /// Polygons in the combined mesh.
    int PolygonCount();
    /// Nearest point on the mesh within `maxDistance` (horizontally and vertically) of `position`.
    bool SamplePosition(const Vector3& position, float maxDistance, Vector3& hit);
    /// Straight-line path corners from `from` to `to`; true only when the path reaches `to`
    /// (a partial path to the nearest reachable point returns false, with its corners filled).
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    /// Agents currently in the crowd.
    std::size_t ActiveAgentCount() const;
    /// Neighbours in reach per agent in the last crowd update (see NavCrowd::MeanNeighbours).
    float CrowdMeanNeighbours() const;
    /// Milliseconds the last crowd update took (the steering only, not the transform writes).
    double LastCrowdUpdateMs() const { return m_lastCrowdMs; }

private:
    friend class NavMeshSurface;
    friend class NavMeshAgent;
    struct Impl;
    NavMeshWorld();

    void MarkDirty() { m_dirty = true; }
    void AddSurface(NavMeshSurface& s);
    void RemoveSurface(NavMeshSurface& s);
    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);
    void RecreateCrowd(bool swapMesh);
    void Place(NavMeshAgent& a);
    void Unplace(NavMeshAgent& a);
    void SyncAgent(NavMeshAgent& a);
    /// Asks for the memory of the agents a little after `i` and of their transforms, so that a
    /// loop over a large crowd overlaps the fetches with its work.
    void PrefetchAgentsAfter(std::size_t i) const;
    bool Destine(NavMeshAgent& a, const Vector3& target);
    bool WarpAgent(NavMeshAgent& a, const Vector3& position);
    void ApplyParams(NavMeshAgent& a);
    void ResetAgentPath(NavMeshAgent& a);
    Vector3 AgentVelocity(const NavMeshAgent& a) const;
    float AgentRemaining(const NavMeshAgent& a) const;
    bool AgentPending(const NavMeshAgent& a) const;
    bool AgentHasPath(const NavMeshAgent& a) const;

    std::unique_ptr<Impl> m_impl;
    NavMeshBuildSettings m_settings;
    std::vector<NavMeshSurface*> m_surfaces;
    std::vector<NavMeshAgent*> m_agents;
    bool m_dirty = false;
    double m_lastCrowdMs = 0.0;
    int m_crowdInterval = 1;
    int m_frameInTick = 0;
    float m_pendingSeconds = 0.0f;
};

} // namespace engine
