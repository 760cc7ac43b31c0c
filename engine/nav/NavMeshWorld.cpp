#include "engine/nav/NavMeshWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <queue>

namespace engine
{

namespace
{
NavMeshWorld* g_current = nullptr;
constexpr int kInitialCrowdCapacity = 256;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxCorridor = 256; // dtCrowd's corridor length
constexpr std::size_t kMaxSharedTrees = 4;
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

Vector3 ToV(const float* p) { return {p[0], p[1], p[2]}; }

struct CrowdDeleter
{
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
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
    const float d = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = 2.0f * std::acos(d) * Mathf::Rad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f)
    {
        return to;
    }
    return Slerp(from, to, maxDegrees / angle);
}
} // namespace

struct NavMeshWorld::Impl
{
    std::unique_ptr<dtNavMesh, NavDeleter> nav;
    std::unique_ptr<dtNavMesh, NavDeleter> pendingNav; ///< built, waiting for RecreateCrowd
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int crowdCapacity = kInitialCrowdCapacity;
    float crowdRadius = 0.6f;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> slots; ///< crowd index -> agent

    /// Every polygon's next step towards one destination (a search shared by all agents walking
    /// there): next[i] is the index of the polygon after polygon i, -1 when unreachable.
    struct Tree
    {
        dtPolyRef target = 0;
        Vector3 position{0, 0, 0};
        std::vector<int> next;
        std::uint64_t lastUse = 0;
    };
    std::vector<Tree> trees;
    std::uint64_t treeClock = 0;
    std::vector<Vector3> centers;
    std::vector<dtPolyRef> scratch;

    const dtMeshTile* Tile() const { return nav ? static_cast<const dtNavMesh*>(nav.get())->getTile(0) : nullptr; }

    void ComputeCenters()
    {
        centers.clear();
        const dtMeshTile* tile = Tile();
        if (!tile || !tile->header)
        {
            return;
        }
        centers.resize(std::size_t(tile->header->polyCount));
        for (int i = 0; i < tile->header->polyCount; ++i)
        {
            const dtPoly& p = tile->polys[i];
            Vector3 c(0);
            for (int k = 0; k < p.vertCount; ++k)
            {
                c += ToV(&tile->verts[p.verts[k] * 3]);
            }
            centers[std::size_t(i)] = c / float(std::max<int>(1, p.vertCount));
        }
    }

    const Tree& GetTree(dtPolyRef target, const Vector3& pos)
    {
        ++treeClock;
        for (Tree& t : trees)
        {
            if (t.target == target && glm::distance(t.position, pos) < 0.01f)
            {
                t.lastUse = treeClock;
                return t;
            }
        }
        if (trees.size() >= kMaxSharedTrees)
        {
            trees.erase(std::min_element(trees.begin(), trees.end(),
                                         [](const Tree& a, const Tree& b) { return a.lastUse < b.lastUse; }));
        }
        Tree tree;
        tree.target = target;
        tree.position = pos;
        tree.lastUse = treeClock;
        const dtMeshTile* tile = Tile();
        const int n = tile->header->polyCount;
        tree.next.assign(std::size_t(n), -1);
        std::vector<float> cost(std::size_t(n), 1e30f);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        const int t0 = int(nav->decodePolyIdPoly(target));
        cost[std::size_t(t0)] = 0.0f;
        tree.next[std::size_t(t0)] = t0;
        open.push({0.0f, t0});
        while (!open.empty())
        {
            auto [c, i] = open.top();
            open.pop();
            if (c > cost[std::size_t(i)])
            {
                continue;
            }
            const dtPoly& poly = tile->polys[i];
            for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
            {
                const dtPolyRef nref = tile->links[l].ref;
                if (!nref)
                {
                    continue;
                }
                const int j = int(nav->decodePolyIdPoly(nref));
                const float nc = c + glm::distance(centers[std::size_t(i)], centers[std::size_t(j)]);
                if (nc < cost[std::size_t(j)])
                {
                    cost[std::size_t(j)] = nc;
                    tree.next[std::size_t(j)] = i;
                    open.push({nc, j});
                }
            }
        }
        trees.push_back(std::move(tree));
        return trees.back();
    }

    /// Gives crowd agent `idx` the corridor from the shared tree; false when the tree cannot
    /// (unreachable or too long a path), so the caller falls back to the crowd's own search.
    bool SetSharedPath(int idx, dtPolyRef targetRef, const Vector3& targetPos)
    {
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        const dtPolyRef start = ag->corridor.getFirstPoly();
        if (!start || !targetRef)
        {
            return false;
        }
        const Tree& tree = GetTree(targetRef, targetPos);
        const dtPolyRef base = nav->getPolyRefBase(Tile());
        const int goal = int(nav->decodePolyIdPoly(targetRef));
        int i = int(nav->decodePolyIdPoly(start));
        scratch.clear();
        while (true)
        {
            scratch.push_back(base | dtPolyRef(i));
            if (i == goal)
            {
                break;
            }
            const int next = tree.next[std::size_t(i)];
            if (next < 0 || int(scratch.size()) >= kMaxCorridor - 1)
            {
                return false;
            }
            i = next;
        }
        const float tp[3] = {targetPos.x, targetPos.y, targetPos.z};
        ag->corridor.setCorridor(tp, scratch.data(), int(scratch.size()));
        ag->targetRef = targetRef;
        dtVcopy(ag->targetPos, tp);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetReplan = false;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplanTime = 0.0f;
        ag->partial = false;
        return true;
    }

    dtPolyRef Nearest(const Vector3& p, const float* extents, Vector3& out) const
    {
        if (!query)
        {
            return 0;
        }
        const float pos[3] = {p.x, p.y, p.z};
        float nearest[3];
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, nearest)) || !ref)
        {
            return 0;
        }
        out = ToV(nearest);
        return ref;
    }

    bool CreateCrowd(int capacity, float radius)
    {
        crowd.reset(dtAllocCrowd());
        crowdCapacity = capacity;
        crowdRadius = radius;
        slots.assign(std::size_t(capacity), nullptr);
        if (!crowd || !crowd->init(capacity, radius, nav.get()))
        {
            crowd.reset();
            Log::Error("NavMeshWorld: cannot create the crowd for " + std::to_string(capacity) + " agents");
            return false;
        }
        static const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i)
        {
            dtObstacleAvoidanceParams p;
            std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
        return true;
    }
};

NavMeshWorld::NavMeshWorld() : m_impl(std::make_unique<Impl>()) {}

NavMeshWorld::~NavMeshWorld()
{
    for (NavMeshAgent* a : m_agents)
    {
        a->m_crowdIndex = -1;
        a->m_registered = false;
    }
    for (NavMeshSurface* s : m_surfaces)
    {
        s->m_registered = false;
    }
    m_impl->crowd.reset();
    m_impl->query.reset();
    m_impl->nav.reset();
    if (g_current == this)
    {
        g_current = nullptr;
    }
}

NavMeshWorld& NavMeshWorld::Install(Engine& engine)
{
    if (g_current)
    {
        Log::Warning("NavMeshWorld: already installed; the existing world is kept");
        return *g_current;
    }
    std::shared_ptr<NavMeshWorld> world(new NavMeshWorld());
    g_current = world.get();
    engine.AddHook(FramePhase::Navigation, [world] { world->Step(Time::DeltaTime()); });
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

NavMeshWorld* NavMeshWorld::Current() { return g_current; }

void NavMeshWorld::SetSettings(const NavMeshBuildSettings& settings)
{
    m_settings = settings;
    m_dirty = true;
}

bool NavMeshWorld::Rebuild()
{
    Impl& im = *m_impl;
    if (!m_dirty)
    {
        return im.nav != nullptr;
    }
    m_dirty = false;
    NavGeometry geometry;
    for (NavMeshSurface* s : m_surfaces)
    {
        geometry.Append(*s->m_geometry);
    }

    if (geometry.triangles.empty())
    {
        RecreateCrowd(true);
        return false;
    }
    NavMeshData data;
    std::string error;
    std::unique_ptr<dtNavMesh, NavDeleter> nav;
    if (BuildNavMeshData(geometry, m_settings, data, error))
    {
        nav.reset(dtAllocNavMesh());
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
        return im.nav != nullptr;
    }
    im.pendingNav = std::move(nav);
    RecreateCrowd(true);
    return true;
}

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
        if (a->m_crowdIndex >= 0 && im.crowd)
        {
            const dtCrowdAgent* ag = im.crowd->getAgent(a->m_crowdIndex);
            a->GetTransform().SetPosition(ToV(ag->npos) + Vector3(0, a->m_baseOffset, 0));
            saved.push_back({a, ToV(ag->vel)});
            a->m_crowdIndex = -1;
        }
    }
    im.crowd.reset();
    if (swapMesh)
    {
        im.trees.clear();
        im.query.reset();
        im.nav = std::move(im.pendingNav);
        im.centers.clear();
        if (im.nav)
        {
            im.query.reset(dtAllocNavMeshQuery());
            im.query->init(im.nav.get(), kMaxQueryNodes);
            im.ComputeCenters();
        }
    }
    if (!im.nav)
    {
        return;
    }
    float radius = im.crowdRadius;
    for (NavMeshAgent* a : m_agents)
    {
        radius = std::max(radius, a->m_radius);
    }
    int capacity = im.crowdCapacity;
    while (capacity < int(m_agents.size()))
    {
        capacity *= 2;
    }
    if (!im.CreateCrowd(capacity, radius))
    {
        return;
    }
    for (const Saved& s : saved)
    {
        Place(*s.agent);
        if (s.agent->m_crowdIndex >= 0)
        {
            // Keep the agent's motion through the rebuild.
            dtVcopy(im.crowd->getEditableAgent(s.agent->m_crowdIndex)->vel, &s.velocity.x);
        }
    }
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
    if (!m_impl->Nearest(position, ext, out) || glm::distance(out, position) > maxDistance)
    {
        return false;
    }
    hit = out;
    return true;
}

bool NavMeshWorld::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners)
{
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
    std::vector<dtPolyRef> path(1024);
    int npath = 0;
    const dtStatus st = im.query->findPath(ra, rb, &a.x, &b.x, &im.filter, path.data(), &npath, int(path.size()));
    if (dtStatusFailed(st) || npath == 0)
    {
        return false;
    }
    Vector3 end = b;
    if (path[std::size_t(npath - 1)] != rb)
    {
        im.query->closestPointOnPoly(path[std::size_t(npath - 1)], &b.x, &end.x, nullptr);
    }
    std::vector<float> straight(std::size_t(npath) * 3 + 6);
    int nstraight = 0;
    im.query->findStraightPath(&a.x, &end.x, path.data(), npath, straight.data(), nullptr, nullptr, &nstraight,
                               npath + 2);
    for (int i = 0; i < nstraight; ++i)
    {
        corners.push_back(ToV(&straight[std::size_t(i) * 3]));
    }
    return path[std::size_t(npath - 1)] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
}

std::size_t NavMeshWorld::ActiveAgentCount() const
{
    return std::size_t(std::count_if(m_agents.begin(), m_agents.end(), [](const NavMeshAgent* a) { return a->m_crowdIndex >= 0; }));
}

void NavMeshWorld::Step(float deltaSeconds)
{
    Impl& im = *m_impl;
    Rebuild();
    if (!im.nav)
    {
        return;
    }
    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        SyncAgent(*m_agents[i]);
    }
    if (!im.crowd || deltaSeconds <= 0.0f)
    {
        return;
    }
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
                t.SetPosition(t.GetPosition() + ToV(im.crowd->getAgent(a->m_crowdIndex)->vel) * deltaSeconds);
                a->m_writtenVersion = t.Version();
            }
        }
        return;
    }
    const float tick = m_pendingSeconds;
    m_frameInTick = 0;
    m_pendingSeconds = 0.0f;
    const auto t0 = std::chrono::steady_clock::now();
    im.crowd->update(tick, nullptr);
    m_lastCrowdMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    for (NavMeshAgent* a : m_agents)
    {
        if (a->m_crowdIndex < 0)
        {
            continue;
        }
        const dtCrowdAgent* ag = im.crowd->getAgent(a->m_crowdIndex);
        if (!ag->active)
        {
            continue;
        }
        Transform& t = a->GetTransform();
        if (a->m_updatePosition)
        {
            const Vector3 pos = ToV(ag->npos) + Vector3(0, a->m_baseOffset, 0);
            const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            if (a->m_updateRotation && glm::dot(flat, flat) > 0.01f)
            {
                const Quaternion rot = RotateTowards(t.GetRotation(), LookRotation(flat), a->m_angularSpeed * tick);
                t.SetPositionAndRotation(pos, rot);
            }
            else
            {
                t.SetPosition(pos);
            }
        }
        a->m_writtenVersion = t.Version();
        if (a->m_hasDestination && !a->m_arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID)
        {
            // An agent arrives within its stopping distance (at least its radius) of the goal and
            // is then held at zero speed (it still gives way to others pushing past).
            const bool arrive = AgentRemaining(*a) <= std::max(a->m_stoppingDistance, a->m_radius);
            if (arrive)
            {
                a->m_arrived = true;
                ApplyParams(*a);
            }
        }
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
    a.m_listIndex = m_agents.size();
    a.m_hasDestination = false;
    a.m_arrived = false;
    a.m_warnedOffMesh = false;
    m_agents.push_back(&a);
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
    std::swap(m_agents[i], m_agents.back());
    m_agents[i]->m_listIndex = i;
    m_agents.pop_back();
    a.m_registered = false;
    a.m_hasDestination = false;
}

namespace
{
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxSpeed)
{
    dtCrowdAgentParams p{};
    p.radius = a.GetRadius();
    p.height = a.GetHeight();
    p.maxAcceleration = a.GetAcceleration();
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = a.GetRadius() * 12.0f;
    p.pathOptimizationRange = a.GetRadius() * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a.GetObstacleAvoidance() != ObstacleAvoidance::None)
    {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(int(a.GetObstacleAvoidance()) - 1);
    }
    p.queryFilterType = 0;
    return p;
}
} // namespace

void NavMeshWorld::Place(NavMeshAgent& a)
{
    Impl& im = *m_impl;
    if (a.m_crowdIndex >= 0 || !im.nav || !im.crowd)
    {
        return;
    }
    Transform& t = a.GetTransform();
    a.m_writtenVersion = t.Version(); // a later move of the transform is a warp
    Vector3 nearest;
    const dtPolyRef ref = im.Nearest(t.GetPosition() - Vector3(0, a.m_baseOffset, 0), kPlaceExtents, nearest);
    if (!ref)
    {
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
    if (a.m_radius > im.crowdRadius || int(m_agents.size()) > im.crowdCapacity ||
        im.crowd->getAgentCount() <= int(ActiveAgentCount()))
    {
        // Grow the crowd (or widen its neighbour search): rebuild it around the agents it has.
        RecreateCrowd(false);
        return;
    }
    const float maxSpeed = (a.m_isStopped || a.m_arrived) ? 0.0f : a.m_speed;
    const dtCrowdAgentParams params = ParamsOf(a, maxSpeed);
    const int idx = im.crowd->addAgent(&nearest.x, &params);
    if (idx < 0)
    {
        Log::Error("NavMeshAgent '" + a.GetGameObject().GetName() + "': the crowd refused the agent");
        return;
    }
    im.slots[std::size_t(idx)] = &a;
    a.m_crowdIndex = idx;
    a.m_warnedOffMesh = false;
    if (a.m_hasDestination)
    {
        Destine(a, a.m_destination);
    }
}

void NavMeshWorld::Unplace(NavMeshAgent& a)
{
    Impl& im = *m_impl;
    if (a.m_crowdIndex >= 0 && im.crowd)
    {
        im.crowd->removeAgent(a.m_crowdIndex);
        im.slots[std::size_t(a.m_crowdIndex)] = nullptr;
    }
    a.m_crowdIndex = -1;
}

void NavMeshWorld::SyncAgent(NavMeshAgent& a)
{
    if (m_dirty)
    {
        Rebuild();
    }
    const Transform& t = a.GetTransform();
    if (a.m_crowdIndex >= 0)
    {
        if (t.Version() != a.m_writtenVersion)
        {
            WarpAgent(a, t.GetPosition());
        }
    }
    else if (t.Version() != a.m_writtenVersion)
    {
        Place(a);
    }
}

bool NavMeshWorld::Destine(NavMeshAgent& a, const Vector3& target)
{
    Impl& im = *m_impl;
    SyncAgent(a);
    if (a.m_crowdIndex < 0)
    {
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
    if (!ref)
    {
        Log::Warning("NavMeshAgent '" + a.GetGameObject().GetName() + "': no navigation mesh near the destination (" +
                     std::to_string(target.x) + ", " + std::to_string(target.y) + ", " + std::to_string(target.z) + ")");
        return false;
    }
    const bool wasArrived = a.m_arrived;
    a.m_destination = snapped;
    a.m_hasDestination = true;
    a.m_arrived = false;
    if (wasArrived)
    {
        ApplyParams(a);
    }
    if (!im.SetSharedPath(a.m_crowdIndex, ref, snapped))
    {
        im.crowd->requestMoveTarget(a.m_crowdIndex, ref, &snapped.x);
    }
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
        a.m_writtenVersion = a.GetTransform().Version();
        return false;
    }
    Unplace(a);
    a.GetTransform().SetPosition(nearest + Vector3(0, a.m_baseOffset, 0));
    Place(a);
    return a.m_crowdIndex >= 0;
}

void NavMeshWorld::ApplyParams(NavMeshAgent& a)
{
    Impl& im = *m_impl;
    if (a.m_crowdIndex < 0 || !im.crowd)
    {
        return;
    }
    if (a.m_radius > im.crowdRadius)
    {
        RecreateCrowd(false);
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(a, (a.m_isStopped || a.m_arrived) ? 0.0f : a.m_speed);
    im.crowd->updateAgentParameters(a.m_crowdIndex, &params);
}

void NavMeshWorld::ResetAgentPath(NavMeshAgent& a)
{
    if (a.m_crowdIndex >= 0 && m_impl->crowd)
    {
        m_impl->crowd->resetMoveTarget(a.m_crowdIndex);
    }
}

Vector3 NavMeshWorld::AgentVelocity(const NavMeshAgent& a) const
{
    if (a.m_crowdIndex < 0 || !m_impl->crowd)
    {
        return Vec3::Zero;
    }
    return ToV(m_impl->crowd->getAgent(a.m_crowdIndex)->vel);
}

float NavMeshWorld::AgentRemaining(const NavMeshAgent& a) const
{
    if (a.m_crowdIndex < 0 || !m_impl->crowd || !a.m_hasDestination)
    {
        return 0.0f;
    }
    const dtCrowdAgent* ag = m_impl->crowd->getAgent(a.m_crowdIndex);
    const Vector3 target = ToV(ag->targetPos);
    Vector3 at = ToV(ag->npos);
    if (ag->ncorners == 0)
    {
        return glm::distance(at, a.m_destination);
    }
    float sum = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i)
    {
        const Vector3 c = ToV(&ag->cornerVerts[i * 3]);
        sum += glm::distance(at, c);
        at = c;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    {
        sum += glm::distance(at, target);
    }
    return sum;
}

bool NavMeshWorld::AgentPending(const NavMeshAgent& a) const
{
    if (a.m_crowdIndex < 0 || !m_impl->crowd || !a.m_hasDestination)
    {
        return false;
    }
    const dtCrowdAgent* ag = m_impl->crowd->getAgent(a.m_crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH || ag->targetReplan;
}

bool NavMeshWorld::AgentHasPath(const NavMeshAgent& a) const
{
    if (a.m_crowdIndex < 0 || !m_impl->crowd || !a.m_hasDestination)
    {
        return false;
    }
    const dtCrowdAgent* ag = m_impl->crowd->getAgent(a.m_crowdIndex);
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

} // namespace engine
