#include "engine/nav/NavCrowd.h"

#include "engine/nav/NavSteerLanes.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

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
static_assert(kMaxNeighbours % 4 == 0 && kMaxNeighbours < 32, "four lanes at a time, one bit each in a mask");
constexpr float kTightDensity = 1.0f; ///< walkers held up inside this packing of the resting crowd rest
constexpr float kLooseDensity = 0.6f; ///< resting agents pushed outside this packing drift back
constexpr float kHeldSeconds = 4.0f;  ///< a walker held up against resting agents this long rests

float Dist2D(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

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
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    int active = 0;
    for (const Agent& a : m_agents)
    {
        if (!a.active)
        {
            continue;
        }
        maxRadius = std::max(maxRadius, a.params.radius);
        if (std::isfinite(a.pos.x) && std::isfinite(a.pos.z))
        {
            minX = active == 0 ? a.pos.x : std::min(minX, a.pos.x);
            maxX = active == 0 ? a.pos.x : std::max(maxX, a.pos.x);
            minZ = active == 0 ? a.pos.z : std::min(minZ, a.pos.z);
            maxZ = active == 0 ? a.pos.z : std::max(maxZ, a.pos.z);
        }
        ++active;
    }
    m_agentCell.resize(n);
    m_newPos.resize(n);
    m_pushedPos.resize(n);
    m_arriving.assign(n, 0);
    m_heading.resize(n, Quaternion(1, 0, 0, 0));
    m_neighbours.resize(n * kMaxNeighbours);
    m_neighbourCount.assign(n, 0);
    m_movers.resize(n);

    // A dense grid over the crowd's extent, its cells at least as wide as any agent's reach so that
    // every neighbour is in the agent's cell or one next to it. Cells grow when the crowd is spread
    // so thinly that they would far outnumber its agents.
    m_cellSize = 2.0f * maxRadius + kLookAhead;
    const double spanX = double(maxX) - double(minX), spanZ = double(maxZ) - double(minZ);
    const double maxCells = 4.0 * double(active) + 1024.0;
    for (int grow = 0;
         grow < 64 && (std::floor(spanX / m_cellSize) + 1.0) * (std::floor(spanZ / m_cellSize) + 1.0) > maxCells;
         ++grow)
    {
        m_cellSize *= 2.0f;
    }
    m_gridCols = int(std::floor(spanX / m_cellSize)) + 1;
    m_gridRows = int(std::floor(spanZ / m_cellSize)) + 1;
    const int cells = m_gridCols * m_gridRows;
    const float inv = 1.0f / m_cellSize;
    const auto cellOf = [](float offset, int count)
    {
        // Non-finite or out-of-range offsets land in an edge cell (their distance tests all fail).
        return offset >= 0.0f ? std::min(count - 1, int(std::min(offset, float(count)))) : 0;
    };
    m_cellStart.assign(std::size_t(cells) + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const Agent& a = m_agents[i];
        if (!a.active)
        {
            continue;
        }
        m_movers[i] = {a.pos.x, a.pos.z, a.vel.x, a.vel.z, a.params.radius, a.params.priority, a.arrived};
        const int cell =
            cellOf((a.pos.z - minZ) * inv, m_gridRows) * m_gridCols + cellOf((a.pos.x - minX) * inv, m_gridCols);
        m_agentCell[i] = cell;
        ++m_cellStart[std::size_t(cell) + 1];
    }
    for (int c = 0; c < cells; ++c)
    {
        m_cellStart[std::size_t(c) + 1] += m_cellStart[std::size_t(c)];
    }
    // Filled from each cell's end, last agent first, so that a cell holds its agents in index order and
    // the starts end up where they began.
    m_slots.resize(std::size_t(active));
    for (std::size_t i = n; i-- > 0;)
    {
        const Agent& a = m_agents[i];
        if (a.active)
        {
            int& end = m_cellStart[std::size_t(m_agentCell[i]) + 1];
            m_slots[std::size_t(--end)] = {a.pos.x, a.pos.z, a.params.radius, int(i)};
        }
    }
    for (int c = 0; c < cells; ++c)
    {
        m_cellStart[std::size_t(c)] = m_cellStart[std::size_t(c) + 1];
    }
    m_cellStart[std::size_t(cells)] = active;
}

template <class F> void NavCrowd::ForGathered(int index, F&& visit) const
{
    const int* slots = &m_neighbours[std::size_t(index) * kMaxNeighbours];
    for (int k = 0, n = m_neighbourCount[std::size_t(index)]; k < n; ++k)
    {
        visit(slots[k]);
    }
}

float NavCrowd::MeanNeighbours() const
{
    const auto active = std::count_if(m_agents.begin(), m_agents.end(), [](const Agent& a) { return a.active; });
    if (active == 0)
    {
        return 0.0f;
    }
    // Agents added since the update have no list yet and count as none.
    const long sum = std::accumulate(m_neighbourCount.begin(), m_neighbourCount.end(), 0L);
    return static_cast<float>(sum) / static_cast<float>(active);
}

void NavCrowd::GatherNeighbours(int index)
{
    const Agent& a = m_agents[std::size_t(index)];
    int* slots = &m_neighbours[std::size_t(index) * kMaxNeighbours];
    float dists[kMaxNeighbours]; // only the gathering needs the distances: not kept per agent
    int count = 0;
    int far = -1; // once the list is full, the first slot of the farthest in it (-1: not yet found)
    const int cell = m_agentCell[std::size_t(index)];
    const int cx = cell % m_gridCols, cz = cell / m_gridCols;
    const int x0 = std::max(0, cx - 1), x1 = std::min(m_gridCols - 1, cx + 1);
    const float ax = a.pos.x, az = a.pos.z, ar = a.params.radius + kLookAhead;
    for (int z = std::max(0, cz - 1), z1 = std::min(m_gridRows - 1, cz + 1); z <= z1; ++z)
    {
        // The three cells of a row are adjacent in the slots: one run.
        const int row = z * m_gridCols;
        int s = m_cellStart[std::size_t(row + x0)];
        const int e = m_cellStart[std::size_t(row + x1) + 1];
        // While the list has room every candidate is written to the next slot, and the slot is kept
        // when the candidate is within reach: no branch on the test, which is not predictable.
        if (count < kMaxNeighbours)
        {
            for (; s < e; ++s)
            {
                const Slot& slot = m_slots[std::size_t(s)];
                const float ddx = ax - slot.x, ddz = az - slot.z;
                const float distSq = ddx * ddx + ddz * ddz;
                const float reach = ar + slot.radius;
                slots[count] = slot.index;
                dists[count] = distSq;
                count += int(!(distSq > reach * reach)) & int(slot.index != index);
                if (count == kMaxNeighbours)
                {
                    ++s;
                    break;
                }
            }
        }
        // Full: the nearest ones matter, so a candidate within reach replaces the farthest, which is
        // looked for only when a candidate needs it.
        for (; s < e; ++s)
        {
            const Slot& slot = m_slots[std::size_t(s)];
            const float ddx = ax - slot.x, ddz = az - slot.z;
            const float distSq = ddx * ddx + ddz * ddz;
            const float reach = ar + slot.radius;
            if (distSq > reach * reach || slot.index == index)
            {
                continue;
            }
            if (far < 0)
            {
                far = 0;
                for (int k = 1; k < kMaxNeighbours; ++k)
                {
                    far = dists[k] > dists[far] ? k : far;
                }
            }
            if (distSq < dists[far])
            {
                slots[far] = slot.index;
                dists[far] = distSq;
                far = -1;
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
    // From the velocities every agent had when the update began: agents may be steered in any order.
    // On the ground plane only: x and z, as the agents never steer up or down.
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    const NavCrowdAgentParams& p = a.params;
    float desiredX = 0.0f, desiredZ = 0.0f;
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
        const float dirX = a.corner.x - a.pos.x, dirZ = a.corner.z - a.pos.z;
        const float len = std::sqrt(dirX * dirX + dirZ * dirZ);
        if (len > 1e-4f)
        {
            const float scale = speed / len;
            desiredX = dirX * scale;
            desiredZ = dirZ * scale;
        }
    }
    if (speed > 0.0f)
    {
        const int* gathered = &m_neighbours[std::size_t(i) * kMaxNeighbours];
        const int count = m_neighbourCount[std::size_t(i)];
        // The neighbours laid out for their arithmetic, which runs without a branch per neighbour;
        // the lanes beyond the last are heeded by neither mask. Less important neighbours make way
        // themselves; agents at rest, and less important ones, give way to walkers pressing on.
        SteerNeighbours<kMaxNeighbours> lanes;
        const int padded = (count + 3) & ~3;
        for (int k = 0; k < padded; ++k)
        {
            if (k < count)
            {
                const Mover& b = m_movers[std::size_t(gathered[k])];
                lanes.x[k] = b.x;
                lanes.z[k] = b.z;
                lanes.vx[k] = b.vx;
                lanes.vz[k] = b.vz;
                lanes.radius[k] = b.radius;
                lanes.heedAvoid[k] = b.priority > p.priority ? 0 : -1;
                lanes.heedClose[k] = (b.arrived && !a.arrived) || b.priority > p.priority ? 0 : -1;
            }
            else
            {
                lanes.x[k] = lanes.z[k] = lanes.vx[k] = lanes.vz[k] = lanes.radius[k] = 0.0f;
                lanes.heedAvoid[k] = lanes.heedClose[k] = 0;
            }
        }
        const SteerSelf self{
            a.pos.x,    a.pos.z,        a.vel.x,      a.vel.z, p.radius, p.avoidanceSeconds, speed * kCloseSeconds,
            kLookAhead, kSeparationGap, kCloseSeconds};
        SteerTerms<kMaxNeighbours> terms;
        SteerLanes(self, lanes, padded, terms);
        // Neighbours standing on the agent's point part along a fixed direction.
        for (std::uint32_t bits = terms.sepParting; bits != 0; bits &= bits - 1)
        {
            const int k = std::countr_zero(bits);
            const Vector3 away = PartingDirection(i, gathered[k]);
            terms.sepX[k] = away.x * terms.sepWeight[k];
            terms.sepZ[k] = away.z * terms.sepWeight[k];
        }
        for (std::uint32_t bits = terms.avoidParting; bits != 0; bits &= bits - 1)
        {
            const int k = std::countr_zero(bits);
            const Vector3 side = PartingDirection(i, gathered[k]);
            terms.avoidX[k] = side.x * terms.avoidWeight[k];
            terms.avoidZ[k] = side.z * terms.avoidWeight[k];
        }
        // Summed in the neighbours' order. A neighbour that adds nothing adds +0, which leaves the
        // sum as it was: a sum begun at +0 is never -0.
        float sepX = 0.0f, sepZ = 0.0f, avoidX = 0.0f, avoidZ = 0.0f;
        for (int k = 0; k < count; ++k)
        {
            sepX += terms.sepX[k];
            sepZ += terms.sepZ[k];
            avoidX += terms.avoidX[k];
            avoidZ += terms.avoidZ[k];
        }
        desiredX += (sepX * kSeparationWeight + avoidX * 0.5f) * speed;
        desiredZ += (sepZ * kSeparationWeight + avoidZ * 0.5f) * speed;
        const float len = std::sqrt(desiredX * desiredX + desiredZ * desiredZ);
        if (len > speed)
        {
            const float scale = speed / len;
            desiredX *= scale;
            desiredZ *= scale;
        }
        // Never close in on a walking neighbour faster than the gap allows, so a pressing crowd
        // does not squeeze into itself.
        for (std::uint32_t bits = terms.close; bits != 0; bits &= bits - 1)
        {
            const int k = std::countr_zero(bits);
            const float ux = terms.ux[k], uz = terms.uz[k], allowed = terms.allowed[k];
            const float along = desiredX * ux + desiredZ * uz;
            if (along > allowed)
            {
                desiredX -= ux * (along - allowed);
                desiredZ -= uz * (along - allowed);
            }
        }
    }
    float dvX = desiredX - a.vel.x, dvZ = desiredZ - a.vel.z;
    const float maxDv = p.maxAcceleration * seconds;
    const float dvLen = std::sqrt(dvX * dvX + dvZ * dvZ);
    if (dvLen > maxDv)
    {
        const float scale = maxDv / dvLen;
        dvX *= scale;
        dvZ *= scale;
    }
    a.vel = Vector3(a.vel.x + dvX, 0.0f, a.vel.z + dvZ);
    m_newPos[std::size_t(i)] = a.pos + a.vel * seconds;
}

void NavCrowd::MoveOntoMesh(int i, float seconds, const std::vector<Vector3>& solved, const dtNavMeshQuery& query)
{
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    const Vector3 target = solved[std::size_t(i)];
    if (StaysInPolygon(a.poly, a.pos, target))
    {
        // What the search along the surface returns for a target inside the start polygon.
        dtVcopy(result, &target.x);
        visited[0] = a.poly;
        nvisited = 1;
    }
    else if (dtStatusFailed(query.moveAlongSurface(a.poly, &a.pos.x, &target.x, m_filter, result, visited, &nvisited,
                                                   kMaxVisited)))
    {
        nvisited = 0;
    }
    if (nvisited > 0)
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

bool NavCrowd::StaysInPolygon(std::uint32_t polyRef, const Vector3& from, const Vector3& to) const
{
    // The same checks as the search's, and its first step: is the target inside the start polygon
    // (on the ground plane)?
    if (!m_nav->isValidPolyRef(polyRef) || !dtVisfinite(&from.x) || !dtVisfinite(&to.x))
    {
        return false;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_nav->getTileAndPolyByRefUnsafe(polyRef, &tile, &poly);
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nverts = poly->vertCount;
    for (int k = 0; k < nverts; ++k)
    {
        dtVcopy(&verts[k * 3], &tile->verts[poly->verts[k] * 3]);
    }
    return dtPointInPolygon(&to.x, verts, nverts);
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
    constexpr int kSlice = 64; // agents per slice handed to a thread
    // Below this many agents waking the workers costs more than it saves (measured).
    constexpr int kMinParallel = 256;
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
    // Each phase reads only what the update began with or what the phase before left, and writes
    // only each agent's own results, so its agents may run on any thread in any order.
    // Corners, neighbour lists and velocities.
    ForEachAgent(
        [&](int i, int)
        {
            Prepare(i);
            Steer(i, seconds);
        });
    // Overlaps pushed apart, each pass from the positions the pass before left; the last pass
    // slides the agent onto the mesh from the polygon it stands on.
    static_assert(kOverlapPasses >= 1);
    for (int pass = 0; pass < kOverlapPasses; ++pass)
    {
        const std::vector<Vector3>& from = pass % 2 == 0 ? m_newPos : m_pushedPos;
        std::vector<Vector3>& to = pass % 2 == 0 ? m_pushedPos : m_newPos;
        if (pass + 1 < kOverlapPasses)
        {
            ForEachAgent([&](int i, int) { OverlapPush(i, from, to); });
            continue;
        }
        ForEachAgent(
            [&](int i, int thread)
            {
                OverlapPush(i, from, to);
                MoveOntoMesh(i, seconds, to, QueryFor(thread));
            });
    }
    // Arrivals: each agent decides from the arrivals the update began with; then they are counted
    // in index order.
    ForEachAgent(
        [&](int i, int)
        {
            m_arriving[std::size_t(i)] = Arrives(i, seconds) ? 1 : 0;
            const Vector3& v = m_agents[std::size_t(i)].vel;
            const Vector3 flat(v.x, 0.0f, v.z);
            m_heading[std::size_t(i)] =
                glm::dot(flat, flat) > 0.01f ? LookRotationOnGround(v.x, v.z) : Quaternion(1, 0, 0, 0);
        });
    const int n = int(m_agents.size());
    for (int i = 0; i < n; ++i)
    {
        if (m_arriving[std::size_t(i)] != 0)
        {
            Agent& a = m_agents[std::size_t(i)];
            a.arrived = true;
            ++m_groups[std::size_t(a.group)]->arrived;
        }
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

void NavCrowd::OverlapPush(int i, const std::vector<Vector3>& from, std::vector<Vector3>& to)
{
    const Agent& a = m_agents[std::size_t(i)];
    if (!a.active)
    {
        return;
    }
    const Vector3 pi = from[std::size_t(i)];
    const int* gathered = &m_neighbours[std::size_t(i) * kMaxNeighbours];
    const int count = m_neighbourCount[std::size_t(i)];
    const int padded = (count + 3) & ~3;
    OverlapNeighbours<kMaxNeighbours> lanes;
    for (int k = 0; k < padded; ++k)
    {
        if (k >= count)
        {
            lanes.x[k] = lanes.z[k] = lanes.radius[k] = lanes.share[k] = 0.0f; // worked out, never added
            continue;
        }
        const int j = gathered[k];
        const Vector3& pj = from[std::size_t(j)];
        const Mover& b = m_movers[std::size_t(j)];
        // An agent at rest gives way to one still walking, and among walkers (or among resting
        // agents) the less important one to the more important: it takes most of the correction.
        float share = 0.5f;
        if (a.arrived != b.arrived)
        {
            share = a.arrived ? 0.8f : 0.2f;
        }
        else if (a.params.priority != b.priority)
        {
            share = a.params.priority > b.priority ? 0.8f : 0.2f;
        }
        lanes.x[k] = pj.x;
        lanes.z[k] = pj.z;
        lanes.radius[k] = b.radius;
        lanes.share[k] = share;
    }
    OverlapTerms<kMaxNeighbours> terms;
    OverlapLanes(pi.x, pi.z, a.params.radius, lanes, padded, terms);
    for (std::uint32_t bits = terms.parting & ((1u << count) - 1u); bits != 0; bits &= bits - 1)
    {
        const int k = std::countr_zero(bits);
        const Vector3 away = PartingDirection(i, gathered[k]);
        terms.x[k] = away.x * terms.weight[k];
        terms.y[k] = away.y * terms.weight[k];
        terms.z[k] = away.z * terms.weight[k];
    }
    Vector3 push(0.0f);
    for (int k = 0; k < count; ++k)
    {
        push.x += terms.x[k];
        push.y += terms.y[k];
        push.z += terms.z[k];
    }
    const float len = glm::length(push);
    const float cap = a.params.radius * 0.5f;
    to[std::size_t(i)] = pi + (len > cap ? push * (cap / len) : push);
}

bool NavCrowd::Arrives(int i, float seconds)
{
    // Arrival: within the stopping distance, or held up against agents already resting at the same
    // goal (so a crowd packs round its goal instead of squeezing onto one point). Agents decide from
    // the arrivals the update began with.
    Agent& a = m_agents[std::size_t(i)];
    if (!a.active || a.arrived || a.group < 0 || !a.hasCorner)
    {
        return false;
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
                        if (held || !m_movers[std::size_t(j)].arrived)
                        {
                            return;
                        }
                        const Agent& b = m_agents[std::size_t(j)];
                        if (b.group != a.group || b.part != a.part)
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
        a.arrivedRemaining = remaining;
    }
    return arrive;
}

} // namespace engine
