#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr int kWindowPortals = 8;       ///< portals string-pulled ahead for the steering corner
constexpr int kRefreshFrames = 12;      ///< a corner is recomputed at least this often (staggered)
constexpr int kMaxVisited = 16;         ///< polygons one move along the surface may cross
constexpr std::size_t kSpareGroups = 4; ///< destinations kept after their last agent leaves
constexpr float kLookAhead = 0.75f;     ///< neighbours matter this far beyond touching, world units
constexpr float kSeparationGap = 0.3f;  ///< agents keep about this much apart, world units
constexpr float kSeparationWeight = 0.6f;
constexpr int kOverlapPasses = 2;
constexpr float kCloseSeconds = 0.25f; ///< a gap to a neighbour ahead closes no faster than this
constexpr int kMaxNeighbours = 24;     ///< nearest neighbours an agent heeds
constexpr float kTightDensity = 1.0f;  ///< walkers held up inside this packing of the resting crowd rest
constexpr float kLooseDensity = 0.6f;  ///< resting agents pushed outside this packing drift back
constexpr float kHeldSeconds = 4.0f;   ///< a walker held up against resting agents this long rests

float Dist2D(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::uint32_t HashCell(int x, int z) { return std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u; }

/// A fixed sideways direction for two agents standing on one point, so they part.
Vector3 PartingDirection(int i, int j)
{
    const float angle = float((i * 7919 + j * 104729) % 6283) * 0.001f;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}
} // namespace

NavCrowd::NavCrowd() = default;
NavCrowd::~NavCrowd() = default;

void NavCrowd::Reset(const dtNavMesh* nav, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    m_nav = nav;
    m_query = query;
    m_filter = filter;
    m_threadQueries.clear(); // made again for the new mesh at the next update
    m_threadQueriesNav = nullptr;
    m_agents.clear();
    m_free.clear();
    m_groups.clear();
}

int NavCrowd::AddAgent(const Vector3& pos, std::uint32_t polyRef, const NavCrowdAgentParams& params)
{
    int index;
    if (!m_free.empty())
    {
        index = m_free.back();
        m_free.pop_back();
    }
    else
    {
        index = int(m_agents.size());
        m_agents.emplace_back();
    }
    Agent& a = m_agents[std::size_t(index)];
    a = Agent{};
    a.active = true;
    a.pos = pos;
    a.poly = polyRef;
    a.params = params;
    return index;
}

void NavCrowd::RemoveAgent(int index)
{
    Agent& a = m_agents[std::size_t(index)];
    if (!a.active)
    {
        return;
    }
    LeaveGroup(a);
    a.active = false;
    m_free.push_back(index);
}

void NavCrowd::SetParams(int index, const NavCrowdAgentParams& params) { m_agents[std::size_t(index)].params = params; }

void NavCrowd::SetVelocity(int index, const Vector3& velocity) { m_agents[std::size_t(index)].vel = velocity; }

void NavCrowd::LeaveGroup(Agent& a)
{
    if (a.group >= 0)
    {
        Group& g = *m_groups[std::size_t(a.group)];
        --g.members;
        g.arrived -= a.arrived ? 1 : 0;
        a.group = -1;
    }
    a.hasCorner = false;
    a.arrived = false;
}

void NavCrowd::SetTarget(int index, std::uint32_t polyRef, const Vector3& pos)
{
    Agent& a = m_agents[std::size_t(index)];
    int found = -1;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
    {
        const NavFlowField& f = m_groups[g]->field;
        if (f.TargetRef() == polyRef && glm::distance(f.TargetPos(), pos) < 0.01f)
        {
            found = int(g);
            break;
        }
    }
    if (found < 0)
    {
        // A new destination: reuse a group nobody walks to once a few such are kept.
        std::size_t spare = 0;
        for (std::size_t g = 0; g < m_groups.size(); ++g)
        {
            if (m_groups[g]->members == 0 && int(g) != a.group && ++spare > kSpareGroups)
            {
                found = int(g);
                break;
            }
        }
        if (found < 0)
        {
            found = int(m_groups.size());
            m_groups.push_back(std::make_unique<Group>());
        }
        m_groups[std::size_t(found)]->field.Build(*m_nav, *m_query, *m_filter, polyRef, pos);
    }
    LeaveGroup(a);
    a.group = found;
    ++m_groups[std::size_t(found)]->members;
    a.arrived = false;
    RefreshCorner(a, index);
}

void NavCrowd::ResetTarget(int index)
{
    Agent& a = m_agents[std::size_t(index)];
    LeaveGroup(a);
    a.arrived = false;
}

float NavCrowd::Remaining(int index) const
{
    const Agent& a = m_agents[std::size_t(index)];
    if (a.group < 0 || !a.hasCorner)
    {
        return 0.0f;
    }
    return glm::distance(a.pos, a.corner) + a.cornerRest;
}

float NavCrowd::PackedRadius(const Agent& a, float density) const
{
    // The disc that the agents resting at the goal (and this one) cover at `density`.
    const int resting = m_groups[std::size_t(a.group)]->arrived + (a.arrived ? 0 : 1);
    return std::max(a.params.stoppingDistance, a.params.radius * std::sqrt(float(resting) / density));
}

void NavCrowd::RefreshCorner(Agent& a, int index)
{
    NavFlowField::Corner c;
    a.hasCorner = a.group >= 0 && m_groups[std::size_t(a.group)]->field.Steer(a.poly, a.pos, kWindowPortals, c);
    if (!a.hasCorner)
    {
        return;
    }
    a.corner = c.point;
    a.cornerRest = c.rest;
    a.cornerIsGoal = c.isGoal;
    a.part = c.part;
    a.cornerPoly = a.poly;
    // Spread the periodic refreshes of agents that started together over several frames.
    a.refreshIn = kRefreshFrames + (index + int(m_frame)) % kRefreshFrames / 2;
}

void NavCrowd::BuildGrid()
{
    const std::size_t n = m_agents.size();
    float maxRadius = 0.0f;
    for (const Agent& a : m_agents)
    {
        if (a.active)
        {
            maxRadius = std::max(maxRadius, a.params.radius);
        }
    }
    m_cellSize = 2.0f * maxRadius + kLookAhead;
    std::uint32_t buckets = 64;
    while (buckets < 2 * n)
    {
        buckets *= 2;
    }
    m_hashMask = buckets - 1;
    m_cellStart.assign(buckets + 1, 0);
    m_sorted.resize(n);
    m_cellX.resize(n);
    m_cellZ.resize(n);
    m_newPos.resize(n);
    m_neighbours.resize(n * kMaxNeighbours);
    m_neighbourDistSq.resize(n * kMaxNeighbours);
    m_neighbourCount.assign(n, 0);
    m_push.resize(n);
    m_movers.resize(n);
    const float inv = 1.0f / m_cellSize;
    for (std::size_t i = 0; i < n; ++i)
    {
        const Agent& a = m_agents[i];
        if (!a.active)
        {
            continue;
        }
        m_movers[i] = {a.pos.x, a.pos.z, a.vel.x, a.vel.z, a.params.radius, a.params.priority, a.arrived};
        m_cellX[i] = int(std::floor(a.pos.x * inv));
        m_cellZ[i] = int(std::floor(a.pos.z * inv));
        ++m_cellStart[(HashCell(m_cellX[i], m_cellZ[i]) & m_hashMask) + 1];
    }
    for (std::uint32_t b = 0; b < buckets; ++b)
    {
        m_cellStart[b + 1] += m_cellStart[b];
    }
    // Fill by counting down from each bucket's end, then the starts are the bucket starts again.
    std::vector<int>& start = m_cellStart;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (m_agents[i].active)
        {
            const std::uint32_t b = HashCell(m_cellX[i], m_cellZ[i]) & m_hashMask;
            m_sorted[std::size_t(start[b + 1] - 1)] = int(i);
            --start[b + 1];
        }
    }
    // start[b + 1] now holds bucket b's first slot; shift so that bucket b spans [start[b], start[b+1]).
    for (std::uint32_t b = 0; b < buckets; ++b)
    {
        start[b] = start[b + 1];
    }
    const int active = int(std::count_if(m_agents.begin(), m_agents.end(), [](const Agent& a) { return a.active; }));
    start[buckets] = active;
    m_slots.resize(std::size_t(active));
    for (int k = 0; k < active; ++k)
    {
        const int i = m_sorted[std::size_t(k)];
        const Agent& a = m_agents[std::size_t(i)];
        m_slots[std::size_t(k)] = {a.pos.x, a.pos.z, a.params.radius, m_cellX[std::size_t(i)], m_cellZ[std::size_t(i)],
                                   i};
    }
}

template <class F> void NavCrowd::ForGathered(int index, F&& visit) const
{
    const int* slots = &m_neighbours[std::size_t(index) * kMaxNeighbours];
    for (int k = 0, n = m_neighbourCount[std::size_t(index)]; k < n; ++k)
    {
        visit(slots[k]);
    }
}

void NavCrowd::GatherNeighbours(int index)
{
    const Agent& a = m_agents[std::size_t(index)];
    int* slots = &m_neighbours[std::size_t(index) * kMaxNeighbours];
    float* dists = &m_neighbourDistSq[std::size_t(index) * kMaxNeighbours];
    int count = 0;
    const int cx = m_cellX[std::size_t(index)], cz = m_cellZ[std::size_t(index)];
    const float ax = a.pos.x, az = a.pos.z, ar = a.params.radius + kLookAhead;
    for (int dz = -1; dz <= 1; ++dz)
    {
        for (int dx = -1; dx <= 1; ++dx)
        {
            const std::uint32_t b = HashCell(cx + dx, cz + dz) & m_hashMask;
            for (int s = m_cellStart[b], e = m_cellStart[b + 1]; s < e; ++s)
            {
                const Slot& slot = m_slots[std::size_t(s)];
                const float ddx = ax - slot.x, ddz = az - slot.z;
                const float distSq = ddx * ddx + ddz * ddz;
                const float reach = ar + slot.radius;
                if (distSq > reach * reach || slot.cellX != cx + dx || slot.cellZ != cz + dz)
                {
                    continue;
                }
                const int j = slot.index;
                if (j == index)
                {
                    continue;
                }
                if (count < kMaxNeighbours)
                {
                    slots[count] = j;
                    dists[count] = distSq;
                    ++count;
                    continue;
                }
                // Full: the nearest ones matter, so this one replaces the farthest if it is nearer.
                int far = 0;
                for (int k = 1; k < count; ++k)
                {
                    far = dists[k] > dists[far] ? k : far;
                }
                if (distSq < dists[far])
                {
                    slots[far] = j;
                    dists[far] = distSq;
                }
            }
        }
    }
    m_neighbourCount[std::size_t(index)] = count;
}

void NavCrowd::Prepare(int i)
{
    // Only the agent's own corner and neighbour list: independent of every other agent's.
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    if (a.group >= 0 && (!a.hasCorner || a.poly != a.cornerPoly || --a.refreshIn <= 0 ||
                         (!a.cornerIsGoal && Dist2D(a.pos, a.corner) < a.params.radius)))
    {
        RefreshCorner(a, i);
    }
    GatherNeighbours(i);
}

void NavCrowd::Steer(int i, float seconds)
{
    // Agents are steered in index order: each sees the new velocities of the agents before it.
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    const NavCrowdAgentParams& p = a.params;
    Vector3 desired(0.0f);
    float speed = 0.0f;
    if (a.group >= 0 && a.hasCorner && p.maxSpeed > 0.0f)
    {
        const float remaining = Remaining(i);
        if (!a.arrived)
        {
            // Full speed, easing off so as to come to rest at the stopping distance.
            const float left = std::max(0.0f, remaining - p.stoppingDistance);
            speed = std::min(p.maxSpeed, 0.2f + 0.8f * std::sqrt(2.0f * p.maxAcceleration * left));
        }
        else
        {
            // At rest, but pushed out of the crowd resting round the goal: drift back to it.
            const float beyond = remaining - PackedRadius(a, kLooseDensity) - p.radius;
            speed = beyond > 0.0f ? std::min(0.5f * p.maxSpeed, beyond) : 0.0f;
        }
        Vector3 dir(a.corner.x - a.pos.x, 0.0f, a.corner.z - a.pos.z);
        const float len = glm::length(dir);
        desired = len > 1e-4f ? dir * (speed / len) : Vector3(0.0f);
    }
    if (speed > 0.0f)
    {
        Vector3 separation(0.0f), avoidance(0.0f);
        const float horizon = p.avoidanceSeconds;
        ForGathered(i,
                    [&](int j)
                    {
                        const Mover& b = m_movers[std::size_t(j)];
                        if (b.priority > p.priority)
                        {
                            return; // less important neighbours make way themselves
                        }
                        const Vector3 d(a.pos.x - b.x, 0.0f, a.pos.z - b.z);
                        const float reach = p.radius + b.radius;
                        const float distSq = d.x * d.x + d.z * d.z;
                        if (distSq > (reach + kLookAhead) * (reach + kLookAhead))
                        {
                            return;
                        }
                        if (distSq < (reach + kSeparationGap) * (reach + kSeparationGap))
                        {
                            const float dist = std::sqrt(distSq);
                            const float gap = dist - reach;
                            const Vector3 away = dist > 1e-4f ? d / dist : PartingDirection(i, j);
                            separation += away * std::min(2.0f, (kSeparationGap - gap) / kSeparationGap);
                        }
                        if (horizon > 0.0f && distSq > reach * reach)
                        {
                            // Time until the two touch if both keep their velocities.
                            const Vector3 v(a.vel.x - b.vx, 0.0f, a.vel.z - b.vz);
                            const float vv = v.x * v.x + v.z * v.z;
                            const float dv = d.x * v.x + d.z * v.z;
                            const float disc = dv * dv - vv * (distSq - reach * reach);
                            if (vv > 1e-6f && dv < 0.0f && disc > 0.0f)
                            {
                                const float t = (-dv - std::sqrt(disc)) / vv;
                                if (t < horizon)
                                {
                                    Vector3 side = d + v * t;
                                    const float len = glm::length(side);
                                    side = len > 1e-4f ? side / len : PartingDirection(i, j);
                                    avoidance += side * ((horizon - t) / horizon);
                                }
                            }
                        }
                    });
        desired += (separation * kSeparationWeight + avoidance * 0.5f) * speed;
        const float len = glm::length(desired);
        if (len > speed)
        {
            desired *= speed / len;
        }
        // Never close in on a walking neighbour faster than the gap allows, so a pressing crowd
        // does not squeeze into itself; agents at rest, and less important ones, give way to
        // walkers pressing on.
        const float closeIn = speed * kCloseSeconds;
        ForGathered(i,
                    [&](int j)
                    {
                        const Mover& b = m_movers[std::size_t(j)];
                        if ((b.arrived && !a.arrived) || b.priority > p.priority)
                        {
                            return;
                        }
                        const Vector3 d(b.x - a.pos.x, 0.0f, b.z - a.pos.z);
                        const float reach = p.radius + b.radius;
                        const float distSq = d.x * d.x + d.z * d.z;
                        if (distSq > (reach + closeIn) * (reach + closeIn) || distSq < 1e-8f)
                        {
                            return;
                        }
                        const float dist = std::sqrt(distSq);
                        const Vector3 u = d / dist;
                        const float allowed =
                            std::max(0.0f, dist - reach) / kCloseSeconds + std::max(0.0f, b.vx * u.x + b.vz * u.z);
                        const float along = desired.x * u.x + desired.z * u.z;
                        if (along > allowed)
                        {
                            desired -= u * (along - allowed);
                        }
                    });
    }
    Vector3 dv(desired.x - a.vel.x, 0.0f, desired.z - a.vel.z);
    const float maxDv = p.maxAcceleration * seconds;
    const float dvLen = glm::length(dv);
    if (dvLen > maxDv)
    {
        dv *= maxDv / dvLen;
    }
    a.vel = Vector3(a.vel.x + dv.x, 0.0f, a.vel.z + dv.z);
    m_newPos[std::size_t(i)] = a.pos + a.vel * seconds;
    // Agents steered after this one see its new velocity.
    m_movers[std::size_t(i)].vx = a.vel.x;
    m_movers[std::size_t(i)].vz = a.vel.z;
}

void NavCrowd::MoveOntoMesh(int i, float seconds, const dtNavMeshQuery& query)
{
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    const Vector3 target = m_newPos[std::size_t(i)];
    if (dtStatusSucceed(
            query.moveAlongSurface(a.poly, &a.pos.x, &target.x, m_filter, result, visited, &nvisited, kMaxVisited)) &&
        nvisited > 0)
    {
        a.poly = visited[nvisited - 1];
        float h = a.pos.y;
        if (dtStatusSucceed(query.getPolyHeight(a.poly, result, &h)))
        {
            result[1] = h;
        }
        else
        {
            result[1] = a.pos.y;
        }
        const Vector3 moved(result[0], result[1], result[2]);
        a.movedSpeed = Dist2D(moved, a.pos) / seconds;
        a.pos = moved;
    }
}

void NavCrowd::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

const dtNavMeshQuery& NavCrowd::QueryFor(int thread) const
{
    return thread == 0 ? *m_query : *m_threadQueries[std::size_t(thread - 1)];
}

void NavCrowd::SetThreadCount(int threads)
{
    threads = std::clamp(threads, 1, 64);
    if (threads == GetThreadCount())
    {
        return;
    }
    m_threadQueries.clear();
    m_threadQueriesNav = nullptr;
    m_pool = threads > 1 ? std::make_unique<WorkerPool>(threads) : nullptr;
}

template <class F> void NavCrowd::ForEachAgent(F&& body)
{
    constexpr int kSlice = 128; // agents per slice handed to a thread
    // Below this many agents waking the workers costs more than it saves (measured).
    constexpr int kMinParallel = 1500;
    const int n = int(m_agents.size());
    if (!m_pool || n < kMinParallel)
    {
        for (int i = 0; i < n; ++i)
        {
            body(i, 0);
        }
        return;
    }
    m_pool->ParallelFor(n, kSlice,
                        [&body](int begin, int end, int thread)
                        {
                            for (int i = begin; i < end; ++i)
                            {
                                body(i, thread);
                            }
                        });
}

void NavCrowd::Update(float seconds)
{
    if (!m_nav || !m_query || seconds <= 0.0f)
    {
        return;
    }
    ++m_frame;
    BuildGrid();
    PrepareThreadQueries();
    // Corners and neighbour lists first, on any thread: each agent's own.
    ForEachAgent([&](int i, int) { Prepare(i); });
    // Velocities in index order on this thread: each agent sees the new velocities before it.
    const int n = int(m_agents.size());
    for (int i = 0; i < n; ++i)
    {
        Steer(i, seconds);
    }
    ResolveOverlaps();
    // Onto the mesh: slide along it from the polygon the agent stands on.
    ForEachAgent([&](int i, int thread) { MoveOntoMesh(i, seconds, QueryFor(thread)); });
    for (int i = 0; i < n; ++i)
    {
        Settle(i, seconds);
    }
}

void NavCrowd::PrepareThreadQueries()
{
    if (!m_pool || m_threadQueriesNav == m_nav)
    {
        return;
    }
    // Each worker gets its own query on the current mesh (a query's scratch is not shared).
    m_threadQueries.clear();
    for (int t = 1; t < m_pool->ThreadCount(); ++t)
    {
        m_threadQueries.emplace_back(dtAllocNavMeshQuery());
        m_threadQueries.back()->init(m_nav, 256);
    }
    m_threadQueriesNav = m_nav;
}

void NavCrowd::ResolveOverlaps()
{
    // Every touching pair pushed apart, a couple of passes; each pass reads the positions of the
    // one before, so agents may be pushed on any thread.
    const int n = int(m_agents.size());
    for (int pass = 0; pass < kOverlapPasses; ++pass)
    {
        ForEachAgent([&](int i, int) { OverlapPush(i); });
        for (int i = 0; i < n; ++i)
        {
            if (m_agents[std::size_t(i)].active)
            {
                m_newPos[std::size_t(i)] += m_push[std::size_t(i)];
            }
        }
    }
}

void NavCrowd::OverlapPush(int i)
{
    const Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    const Vector3 pi = m_newPos[std::size_t(i)];
    Vector3 push(0.0f);
    ForGathered(i,
                [&](int j)
                {
                    const Vector3& pj = m_newPos[std::size_t(j)];
                    const Mover& b = m_movers[std::size_t(j)];
                    const Vector3 d(pi.x - pj.x, 0.0f, pi.z - pj.z);
                    const float reach = a.params.radius + b.radius;
                    const float distSq = d.x * d.x + d.z * d.z;
                    if (distSq >= reach * reach)
                    {
                        return;
                    }
                    const float dist = std::sqrt(distSq);
                    const Vector3 away = dist > 1e-4f ? d / dist : PartingDirection(i, j);
                    // An agent at rest gives way to one still walking, and among walkers (or among
                    // resting agents) the less important one to the more important: it takes most
                    // of the correction.
                    float share = 0.5f;
                    if (a.arrived != b.arrived)
                    {
                        share = a.arrived ? 0.8f : 0.2f;
                    }
                    else if (a.params.priority != b.priority)
                    {
                        share = a.params.priority > b.priority ? 0.8f : 0.2f;
                    }
                    push += away * ((reach - dist) * share);
                });
    const float len = glm::length(push);
    const float cap = a.params.radius * 0.5f;
    m_push[std::size_t(i)] = len > cap ? push * (cap / len) : push;
}

void NavCrowd::Settle(int i, float seconds)
{
    // Arrival: within the stopping distance, or held up against agents already resting at the same
    // goal (so a crowd packs round its goal instead of squeezing onto one point). Agents settle in
    // index order: each sees the arrivals before it.
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active || a.arrived || a.group < 0 || !a.hasCorner)
    {
        return;
    }
    const float remaining = Remaining(i);
    bool arrive = remaining <= std::max(a.params.stoppingDistance, a.params.radius);
    // A walker held up by resting group-mates rests too: at once inside the disc the resting
    // crowd would fill closely packed, or after a while further out (no room is left).
    bool held = false;
    if (!arrive && a.movedSpeed < 0.25f * a.params.maxSpeed)
    {
        ForGathered(i,
                    [&](int j)
                    {
                        const Agent& b = m_agents[std::size_t(j)];
                        if (held || !b.active || !b.arrived || b.group != a.group || b.part != a.part)
                        {
                            return;
                        }
                        const float reach = a.params.radius + b.params.radius;
                        if (Dist2D(a.pos, b.pos) < reach + 0.1f && remaining < b.arrivedRemaining + reach)
                        {
                            held = true;
                        }
                    });
    }
    a.heldSeconds = held ? a.heldSeconds + seconds : 0.0f;
    arrive = arrive || (held && (remaining < PackedRadius(a, kTightDensity) || a.heldSeconds > kHeldSeconds));
    if (arrive)
    {
        a.arrived = true;
        a.arrivedRemaining = remaining;
        ++m_groups[std::size_t(a.group)]->arrived;
    }
}

} // namespace engine
