/*
 * Owns the combined navigation mesh, the query on it and the crowd, and keeps agents' transforms
 * in step with that crowd. Changes to surfaces or settings only set a dirty flag; Rebuild does the
 * work when a query or the next Step needs the mesh, then RecreateCrowd moves the agents over.
 * Each Step first treats outside transform moves as warps, then updates the crowd or lets agents
 * coast, and writes the results back. The transform version stored in each agent tells the world's
 * own writes from everyone else's, so each write here must be followed by recording it.
 */
#include "engine/nav/NavMeshWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine
{

namespace
{
// Size of the query's search node pool. A search that uses it up ends with a partial path.
constexpr int kMaxQueryNodes = 4096;
// Half sizes of the search box around a point: a polygon is looked for within 2 units sideways and
// 4 units up or down.
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

Vector3 ToV(const float* p) { return {p[0], p[1], p[2]}; }

struct QueryDeleter
{
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct NavDeleter
{
    void operator()(dtNavMesh* n) const { dtFreeNavMesh(n); }
};

/// Rotates `from` towards `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    // A quaternion and its negative are the same rotation, so abs picks the shorter way. The min
    // keeps rounding just above 1 from making acos return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = 2.0f * std::acos(d) * Mathf::Rad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f)
    {
        return to;
    }
    // For 90 degrees to go and a limit of 30 the factor is 1/3, which turns by 30 degrees.
    return Slerp(from, to, maxDegrees / angle);
}
} // namespace

// Holds the Detour objects. The query and the crowd are given raw pointers into the mesh, so
// teardown and swaps go crowd first, then query, then mesh.
struct NavMeshWorld::Impl
{
    Engine* engine = nullptr; ///< the engine whose frame steps this world
    int hook = 0;
    std::unique_ptr<dtNavMesh, NavDeleter> nav;
    std::unique_ptr<dtNavMesh, NavDeleter> pendingNav; ///< built, waiting for RecreateCrowd
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    NavCrowd crowd;
    bool crowdReady = false; ///< the crowd runs on the current mesh

    // The builder makes a single tile, so tile 0 is the whole mesh. The cast selects the public
    // const overload of getTile; the non-const one is private.
    const dtMeshTile* Tile() const { return nav ? static_cast<const dtNavMesh*>(nav.get())->getTile(0) : nullptr; }

    // Snaps a point to the closest polygon in the box. Returns 0 and leaves `out` untouched when
    // there is no mesh or no polygon.
    dtPolyRef Nearest(const Vector3& p, const float* extents, Vector3& out) const
    {
        if (!query)
        {
            return 0;
        }
        const float pos[3] = {p.x, p.y, p.z};
        float nearest[3];
        dtPolyRef ref = 0;
        // The call also succeeds when the box is empty, so the reference has to be checked as
        // well.
        if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, nearest)) || !ref)
        {
            return 0;
        }
        out = ToV(nearest);
        return ref;
    }
};

NavMeshWorld::NavMeshWorld() : m_impl(std::make_unique<Impl>())
{
    // Half the hardware threads, from 1 to 4: 6 threads give 3. An unknown count is reported as 0
    // and becomes 1.
    SetCrowdThreads(std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 4));
}

int NavMeshWorld::GetCrowdThreads() const { return m_impl->crowd.GetThreadCount(); }

void NavMeshWorld::SetCrowdThreads(int threads) { m_impl->crowd.SetThreadCount(threads); }

NavMeshWorld::~NavMeshWorld()
{
    // Agents and surfaces can outlive the world. Clearing their marks stops them from using crowd
    // indices or a registration that no longer exist.
    for (NavMeshAgent* a : m_agents)
    {
        a->m_crowdIndex = -1;
        a->m_registered = false;
    }
    for (NavMeshSurface* s : m_surfaces)
    {
        s->m_registered = false;
    }
    m_impl->crowd.Reset(nullptr, nullptr, nullptr);
    m_impl->query.reset();
    m_impl->nav.reset();
    // The hook's lambda captures this world, so it must not stay in the engine after the world is
    // gone.
    if (m_impl->engine)
    {
        m_impl->engine->RemoveHook(m_impl->hook);
    }
    ServiceSlot<NavMeshWorld>::Release(this);
}

NavMeshWorld& NavMeshWorld::Install(Engine& engine)
{
    if (NavMeshWorld* existing = Current())
    {
        Log::Warning("NavMeshWorld: already installed; the existing world is kept");
        return *existing;
    }
    NavMeshWorld* world = &engine.Install(std::unique_ptr<NavMeshWorld>(new NavMeshWorld()));
    ServiceSlot<NavMeshWorld>::Claim(world);
    world->m_impl->engine = &engine;
    world->m_impl->hook = engine.AddHook(FramePhase::Navigation, [world] { world->Step(Time::DeltaTime()); });
    // Components enabled before the world existed found no world to register with, so they are
    // added here. AddSurface and AddAgent ignore those already registered.
    for (NavMeshSurface* s : FindObjectsOfType<NavMeshSurface>())
    {
        if (s->IsActiveAndEnabled())
        {
            world->AddSurface(*s);
        }
    }
    for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>())
    {
        if (a->IsActiveAndEnabled())
        {
            world->AddAgent(*a);
        }
    }
    return *world;
}

NavMeshWorld* NavMeshWorld::Current() { return ServiceSlot<NavMeshWorld>::Find(); }

void NavMeshWorld::SetSettings(const NavMeshBuildSettings& settings)
{
    // Nothing is built yet, so several settings or surface changes in a row cost one rebuild.
    m_settings = settings;
    m_dirty = true;
}

bool NavMeshWorld::Rebuild()
{
    Impl& im = *m_impl;
    // The usual case, which makes it cheap for every query to call Rebuild first.
    if (!m_dirty)
    {
        return im.nav != nullptr;
    }
    // Cleared before the work, because placing agents below leads back into SyncAgent, which would
    // otherwise start another rebuild. It also means a failed build is not repeated until
    // something changes again.
    m_dirty = false;
    NavGeometry geometry;
    for (NavMeshSurface* s : m_surfaces)
    {
        geometry.Append(*s->m_geometry);
    }

    if (geometry.triangles.empty())
    {
        // The pending mesh is empty at this point, so the swap drops the current mesh and takes
        // the agents off it.
        RecreateCrowd(true);
        return false;
    }
    NavMeshData data;
    std::string error;
    std::unique_ptr<dtNavMesh, NavDeleter> nav;
    if (BuildNavMeshData(geometry, m_settings, data, error))
    {
        nav.reset(dtAllocNavMesh());
        // With DT_TILE_FREE_DATA the mesh frees the block itself when it is destroyed.
        if (!nav || dtStatusFailed(nav->init(data.data, data.size, DT_TILE_FREE_DATA)))
        {
            FreeNavMeshData(data); // Detour owns the data only when init succeeds
            nav.reset();
            error = "Detour refused the mesh data";
        }
    }
    if (!nav)
    {
        Log::Error("NavMeshWorld: navigation mesh build failed (" + error + "); the previous mesh is kept");
        // Tells whether a mesh is usable, not whether this build worked: it is true when an older
        // mesh was kept.
        return im.nav != nullptr;
    }
    im.pendingNav = std::move(nav);
    RecreateCrowd(true);
    return true;
}

// Moves all agents to a fresh crowd, with the pending mesh if `swapMesh` is set. Crowd indices do
// not survive this, so positions and velocities are read out first and every agent is placed
// again.
void NavMeshWorld::RecreateCrowd(bool swapMesh)
{
    Impl& im = *m_impl;
    // Where every agent stands now, to put it back on the new crowd (and mesh).
    struct Saved
    {
        NavMeshAgent* agent;
        Vector3 velocity;
    };
    std::vector<Saved> saved;
    for (NavMeshAgent* a : m_agents)
    {
        if (a->m_crowdIndex >= 0 && im.crowdReady)
        {
            a->GetTransform().SetPosition(im.crowd.Position(a->m_crowdIndex) + Vector3(0, a->m_baseOffset, 0));
            saved.push_back({a, im.crowd.Velocity(a->m_crowdIndex)});
            a->m_crowdIndex = -1;
        }
    }
    // The crowd lets go of the old query and mesh before either is destroyed below.
    im.crowd.Reset(nullptr, nullptr, nullptr);
    im.crowdReady = false;
    if (swapMesh)
    {
        im.query.reset();
        im.nav = std::move(im.pendingNav);
        if (im.nav)
        {
            im.query.reset(dtAllocNavMeshQuery());
            im.query->init(im.nav.get(), kMaxQueryNodes);
        }
    }
    if (!im.nav)
    {
        return;
    }
    im.crowd.Reset(im.nav.get(), im.query.get(), &im.filter);
    im.crowdReady = true;
    for (const Saved& s : saved)
    {
        // Place also sends the agent to its old destination again, snapped to the new mesh.
        Place(*s.agent);
        if (s.agent->m_crowdIndex >= 0)
        {
            // Keep the agent's motion through the rebuild.
            im.crowd.SetVelocity(s.agent->m_crowdIndex, s.velocity);
            s.agent->m_velocity = im.crowd.Velocity(s.agent->m_crowdIndex);
        }
    }
    // Agents that were waiting off the mesh, or added while a rebuild was due, get their chance on
    // the new one.
    for (NavMeshAgent* a : m_agents)
    {
        if (a->m_crowdIndex < 0)
        {
            Place(*a);
        }
    }
}

bool NavMeshWorld::HasNavMesh()
{
    Rebuild();
    return m_impl->nav != nullptr;
}

int NavMeshWorld::PolygonCount()
{
    Rebuild();
    const dtMeshTile* tile = m_impl->Tile();
    return tile && tile->header ? tile->header->polyCount : 0;
}

bool NavMeshWorld::SamplePosition(const Vector3& position, float maxDistance, Vector3& hit)
{
    Rebuild();
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    Vector3 out;
    // The search box reaches further at its corners than `maxDistance`: with 1, a point at offset
    // (1, 0, 1) is 1.41 away and is refused.
    if (!m_impl->Nearest(position, ext, out) || glm::distance(out, position) > maxDistance)
    {
        return false;
    }
    hit = out;
    return true;
}

bool NavMeshWorld::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners)
{
    // Cleared first, so a failed call never leaves corners of an earlier path.
    corners.clear();
    Rebuild();
    Impl& im = *m_impl;
    Vector3 a, b;
    const dtPolyRef ra = im.Nearest(from, kPlaceExtents, a);
    const dtPolyRef rb = im.Nearest(to, kPlaceExtents, b);
    if (!ra || !rb)
    {
        return false;
    }
    // Room for 1024 polygons. A longer way is cut off there and handled like a partial path.
    std::vector<dtPolyRef> path(1024);
    int npath = 0;
    const dtStatus st = im.query->findPath(ra, rb, &a.x, &b.x, &im.filter, path.data(), &npath, int(path.size()));
    if (dtStatusFailed(st) || npath == 0)
    {
        return false;
    }
    Vector3 end = b;
    // The goal was not reached, so the line ends at the point of the last polygon closest to it.
    if (path[std::size_t(npath - 1)] != rb)
    {
        im.query->closestPointOnPoly(path[std::size_t(npath - 1)], &b.x, &end.x, nullptr);
    }
    // Three floats per point for `npath` + 2 points: 5 polygons give 21 floats, enough for 7
    // points.
    std::vector<float> straight(std::size_t(npath) * 3 + 6);
    int nstraight = 0;
    im.query->findStraightPath(&a.x, &end.x, path.data(), npath, straight.data(), nullptr, nullptr, &nstraight,
                               npath + 2);
    for (int i = 0; i < nstraight; ++i)
    {
        corners.push_back(ToV(&straight[std::size_t(i) * 3]));
    }
    // On false the corners may still hold the way to the closest place reached, so callers can
    // tell a partial path from none.
    return path[std::size_t(npath - 1)] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
}

std::size_t NavMeshWorld::ActiveAgentCount() const
{
    return std::size_t(
        std::count_if(m_agents.begin(), m_agents.end(), [](const NavMeshAgent* a) { return a->m_crowdIndex >= 0; }));
}

float NavMeshWorld::CrowdMeanNeighbours() const { return m_impl->crowd.MeanNeighbours(); }

void NavMeshWorld::Step(float deltaSeconds)
{
    Impl& im = *m_impl;
    Rebuild();
    if (!im.nav)
    {
        return;
    }
    // Runs before the crowd update and even when no time passes, so an agent moved by game code is
    // warped before the crowd writes over its transform.
    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        PrefetchAgentsAfter(i);
        SyncAgent(*m_agents[i]);
    }
    if (!im.crowdReady || deltaSeconds <= 0.0f)
    {
        return;
    }
    // Time adds up over skipped frames: at an interval of 3 and 0.02 s frames the crowd is updated
    // once with 0.06 s.
    m_pendingSeconds += deltaSeconds;
    if (++m_frameInTick < m_crowdInterval)
    {
        // Between crowd updates agents coast along their velocity.
        m_lastCrowdMs = 0.0;
        for (NavMeshAgent* a : m_agents)
        {
            if (a->m_crowdIndex >= 0 && a->m_updatePosition)
            {
                Transform& t = a->GetTransform();
                t.SetPosition(t.GetPosition() + im.crowd.Velocity(a->m_crowdIndex) * deltaSeconds);
                // Records the coasting write; otherwise the next SyncAgent would take it for an
                // outside move and warp the agent.
                a->m_writtenVersion = t.Version();
            }
        }
        return;
    }
    const float tick = m_pendingSeconds;
    m_frameInTick = 0;
    m_pendingSeconds = 0.0f;
    const auto t0 = std::chrono::steady_clock::now();
    im.crowd.Update(tick);
    m_lastCrowdMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        PrefetchAgentsAfter(i);
        NavMeshAgent* a = m_agents[i];
        if (a->m_crowdIndex < 0)
        {
            continue;
        }
        Transform& t = *a->m_transform;
        const Vector3 vel = im.crowd.Velocity(a->m_crowdIndex);
        a->m_velocity = vel;
        if (a->m_updatePosition)
        {
            const Vector3 pos = im.crowd.Position(a->m_crowdIndex) + Vector3(0, a->m_baseOffset, 0);
            // Only horizontal motion turns an agent, and only above 0.1 units per second (0.01 is
            // the square), so one that barely moves keeps its facing.
            const Vector3 flat(vel.x, 0.0f, vel.z);
            if (a->m_updateRotation && glm::dot(flat, flat) > 0.01f)
            {
                // A root's world rotation is its local one: read so, it does not bring the world
                // matrix up to date only for the write below to make it stale again.
                const Quaternion from = t.GetParent() ? t.GetRotation() : t.GetLocalRotation();
                // The turn limit covers the whole tick: 120 degrees per second over 0.05 s allows
                // 6 degrees.
                const Quaternion rot = RotateTowards(from, im.crowd.Heading(a->m_crowdIndex), a->m_angularSpeed * tick);
                t.SetPositionAndRotation(pos, rot);
            }
            else
            {
                t.SetPosition(pos);
            }
        }
        a->m_writtenVersion = t.Version();
        // An agent arrives within its stopping distance (at least its radius) of the goal, or
        // packed against agents resting there, and is then held at zero speed (it still gives
        // way to others pushing past).
        a->m_arrived = a->m_hasDestination && im.crowd.HasArrived(a->m_crowdIndex);
    }
}

void NavMeshWorld::AddSurface(NavMeshSurface& s)
{
    if (s.m_registered)
    {
        return;
    }
    s.m_registered = true;
    m_surfaces.push_back(&s);
    // A surface without triangles cannot change the mesh, so it causes no rebuild.
    if (s.HasData())
    {
        m_dirty = true;
    }
}

void NavMeshWorld::RemoveSurface(NavMeshSurface& s)
{
    if (!s.m_registered)
    {
        return;
    }
    s.m_registered = false;
    std::erase(m_surfaces, &s);
    if (s.HasData())
    {
        m_dirty = true;
    }
}

void NavMeshWorld::AddAgent(NavMeshAgent& a)
{
    if (a.m_registered)
    {
        return;
    }
    a.m_registered = true;
    a.m_transform = &a.GetTransform();
    // Remembers the slot so that RemoveAgent needs no search.
    a.m_listIndex = m_agents.size();
    a.m_hasDestination = false;
    a.m_arrived = false;
    a.m_warnedOffMesh = false;
    m_agents.push_back(&a);
    // With a rebuild due, a place on the old mesh would be thrown away; RecreateCrowd places the
    // agent when the new mesh goes in.
    if (!m_dirty)
    {
        Place(a);
    }
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& a)
{
    if (!a.m_registered)
    {
        return;
    }
    Unplace(a);
    const std::size_t i = a.m_listIndex;
    // The last agent fills the gap and learns its new slot: removing slot 1 of 4 moves slot 3 to
    // 1. The order of agents is therefore not stable.
    std::swap(m_agents[i], m_agents.back());
    m_agents[i]->m_listIndex = i;
    m_agents.pop_back();
    a.m_registered = false;
    a.m_hasDestination = false;
}

namespace
{
NavCrowdAgentParams ParamsOf(const NavMeshAgent& a)
{
    // How far ahead (seconds) each avoidance quality looks for neighbours it is about to touch.
    static const float kAvoidanceSeconds[] = {0.0f, 0.75f, 1.0f, 1.25f, 1.5f};
    NavCrowdAgentParams p;
    p.radius = a.GetRadius();
    // A stopped agent stays in the crowd with its target and merely has no speed, so it can resume
    // without a new destination.
    p.maxSpeed = a.IsStopped() ? 0.0f : a.GetSpeed();
    p.maxAcceleration = a.GetAcceleration();
    p.stoppingDistance = a.GetStoppingDistance();
    // The clamp keeps the setting inside the five-entry table; setting 2 looks 1 second ahead.
    p.avoidanceSeconds = kAvoidanceSeconds[std::clamp(int(a.GetObstacleAvoidance()), 0, 4)];
    p.priority = a.GetAvoidancePriority();
    return p;
}
} // namespace

// Puts an agent into the crowd at the mesh point nearest its feet. Does nothing if it is already
// placed or there is no mesh. On failure it stays out until its transform moves, a destination is
// set or the crowd is recreated.
void NavMeshWorld::Place(NavMeshAgent& a)
{
    Impl& im = *m_impl;
    if (a.m_crowdIndex >= 0 || !im.nav || !im.crowdReady)
    {
        return;
    }
    Transform& t = a.GetTransform();
    a.m_writtenVersion = t.Version(); // a later move of the transform is a warp
    Vector3 nearest;
    // The transform sits `m_baseOffset` above the ground, so the offset is taken off before
    // searching and added back when positions are written.
    const dtPolyRef ref = im.Nearest(t.GetPosition() - Vector3(0, a.m_baseOffset, 0), kPlaceExtents, nearest);
    if (!ref)
    {
        // Warns once per spell off the mesh; a successful placement allows the next warning.
        if (!a.m_warnedOffMesh)
        {
            a.m_warnedOffMesh = true;
            const Vector3 p = t.GetPosition();
            Log::Warning("NavMeshAgent '" + a.GetGameObject().GetName() + "': no navigation mesh near (" +
                         std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                         "); the agent waits off the mesh");
        }
        return;
    }
    a.m_crowdIndex = im.crowd.AddAgent(nearest, ref, ParamsOf(a));
    a.m_velocity = im.crowd.Velocity(a.m_crowdIndex);
    a.m_warnedOffMesh = false;
    if (a.m_hasDestination)
    {
        // Destine calls SyncAgent, which finds the version recorded above unchanged, so this does
        // not loop back into Place.
        Destine(a, a.m_destination);
    }
}

void NavMeshWorld::Unplace(NavMeshAgent& a)
{
    Impl& im = *m_impl;
    if (a.m_crowdIndex >= 0 && im.crowdReady)
    {
        im.crowd.RemoveAgent(a.m_crowdIndex);
    }
    // The destination is left in the agent, which lets Place take it up again after a warp.
    a.m_crowdIndex = -1;
}

// Asks for memory the loops will touch soon. The agent is fetched 8 ahead and its transform 4
// ahead, because the transform's address has to be read from the agent first.
void NavMeshWorld::PrefetchAgentsAfter(std::size_t i) const
{
    constexpr std::size_t kAhead = 8; // agents; their transforms are asked for half as far ahead
    if (i + kAhead < m_agents.size())
    {
        __builtin_prefetch(m_agents[i + kAhead]);
    }
    if (i + kAhead / 2 < m_agents.size())
    {
        Transform::Prefetch(*m_agents[i + kAhead / 2]->m_transform);
    }
}

void NavMeshWorld::SyncAgent(NavMeshAgent& a)
{
    if (m_dirty)
    {
        Rebuild();
    }
    const Transform& t = a.m_transform ? *a.m_transform : a.GetTransform();
    if (a.m_crowdIndex >= 0)
    {
        // A version other than the one last recorded means someone else changed the transform, and
        // the crowd has to follow it.
        if (t.Version() != a.m_writtenVersion)
        {
            WarpAgent(a, t.GetPosition());
        }
    }
    else if (t.Version() != a.m_writtenVersion)
    {
        // An agent off the mesh is tried again only after it has moved, which saves a search in
        // every frame.
        Place(a);
    }
}

bool NavMeshWorld::Destine(NavMeshAgent& a, const Vector3& target)
{
    Impl& im = *m_impl;
    SyncAgent(a);
    if (a.m_crowdIndex < 0)
    {
        // Tried once more even if the agent has not moved, since a destination is being asked for
        // now.
        Place(a);
    }
    if (a.m_crowdIndex < 0)
    {
        Log::Warning("NavMeshAgent '" + a.GetGameObject().GetName() +
                     "': not on a navigation mesh; SetDestination ignored");
        return false;
    }
    Vector3 snapped;
    const dtPolyRef ref = im.Nearest(target, kPlaceExtents, snapped);
    // Failing here leaves an earlier destination and its target in force.
    if (!ref)
    {
        Log::Warning("NavMeshAgent '" + a.GetGameObject().GetName() + "': no navigation mesh near the destination (" +
                     std::to_string(target.x) + ", " + std::to_string(target.y) + ", " + std::to_string(target.z) +
                     ")");
        return false;
    }
    // Stores the snapped point, so placing the agent again starts from a goal on the mesh.
    // `target` may be this very field, so it is not read after this line.
    a.m_destination = snapped;
    a.m_hasDestination = true;
    a.m_arrived = false;
    im.crowd.SetTarget(a.m_crowdIndex, ref, snapped);
    return true;
}

bool NavMeshWorld::WarpAgent(NavMeshAgent& a, const Vector3& position)
{
    Impl& im = *m_impl;
    if (m_dirty)
    {
        Rebuild();
    }
    Vector3 nearest;
    if (!im.Nearest(position - Vector3(0, a.m_baseOffset, 0), kPlaceExtents, nearest))
    {
        Log::Warning("NavMeshAgent '" + a.GetGameObject().GetName() + "': Warp to a place with no navigation mesh");
        // Recording the version keeps SyncAgent from repeating the failed warp and its warning
        // every frame. The agent keeps its old place in the crowd.
        a.m_writtenVersion = a.GetTransform().Version();
        return false;
    }
    // Leaving and joining again starts the agent at the new spot, and Place restores its
    // destination.
    Unplace(a);
    a.GetTransform().SetPosition(nearest + Vector3(0, a.m_baseOffset, 0));
    Place(a);
    return a.m_crowdIndex >= 0;
}

void NavMeshWorld::ApplyParams(NavMeshAgent& a)
{
    // Nothing is lost for an agent outside the crowd: Place reads its parameters afresh when it
    // joins.
    if (a.m_crowdIndex >= 0 && m_impl->crowdReady)
    {
        m_impl->crowd.SetParams(a.m_crowdIndex, ParamsOf(a));
    }
}

void NavMeshWorld::ResetAgentPath(NavMeshAgent& a)
{
    // Clears only the crowd's target; the destination flag in the agent is not touched here.
    if (a.m_crowdIndex >= 0 && m_impl->crowdReady)
    {
        m_impl->crowd.ResetTarget(a.m_crowdIndex);
    }
}

Vector3 NavMeshWorld::AgentVelocity(const NavMeshAgent& a) const
{
    if (a.m_crowdIndex < 0 || !m_impl->crowdReady)
    {
        return Vec3::Zero;
    }
    return a.m_velocity; // the crowd's, copied into the agent (which its caller has at hand)
}

float NavMeshWorld::AgentRemaining(const NavMeshAgent& a) const
{
    // Zero also stands for "no destination" and "not on the mesh", so it does not prove arrival by
    // itself.
    if (a.m_crowdIndex < 0 || !m_impl->crowdReady || !a.m_hasDestination)
    {
        return 0.0f;
    }
    return m_impl->crowd.Remaining(a.m_crowdIndex);
}

bool NavMeshWorld::AgentPending(const NavMeshAgent&) const
{
    // The way to a destination is ready when the destination is set (a search shared by every
    // agent walking there), so no path is ever pending.
    return false;
}

bool NavMeshWorld::AgentHasPath(const NavMeshAgent& a) const
{
    return a.m_crowdIndex >= 0 && m_impl->crowdReady && a.m_hasDestination && m_impl->crowd.HasTarget(a.m_crowdIndex);
}

} // namespace engine
