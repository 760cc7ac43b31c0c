/*
 * Finds walking routes to one destination over a single-tile navigation mesh and turns them into a
 * corner to walk to. Build seeds a Dijkstra search at the destination polygon, then gives each
 * walkable region that search missed a goal of its own and searches again from there. The searches
 * share m_nodes, indexed by polygon, where each node links to the next polygon toward its goal.
 * Steer only reads those nodes, so it returns false until Build has filled them; it follows the
 * links over a few portals and pulls a string through them.
 */
#include "engine/nav/NavFlowField.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace engine
{

namespace
{
Vector3 ToV(const float* p) { return {p[0], p[1], p[2]}; }

/// The filter's flag test (Detour's own passFilter is not exported by the packaged library).
bool Walkable(const dtMeshTile* tile, int i, const dtQueryFilter& filter)
{
    const dtPoly& poly = tile->polys[i];
    return poly.getType() == DT_POLYTYPE_GROUND && (poly.flags & filter.getIncludeFlags()) != 0 &&
           (poly.flags & filter.getExcludeFlags()) == 0;
}
} // namespace

void NavFlowField::Build(const dtNavMesh& nav, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                         std::uint32_t targetRef, const Vector3& targetPos)
{
    m_targetRef = targetRef;
    m_targetPos = targetPos;
    // Decoding an all-ones reference leaves just the polygon bits, e.g. 1023 when 10 bits hold the
    // index. Steer masks references with this and so needs no mesh.
    m_polyMask = nav.decodePolyIdPoly(~dtPolyRef(0));
    m_nodes.clear();
    m_goals.clear();
    const dtMeshTile* tile = nav.getTile(0);
    // Without a tile m_nodes stays empty, and Steer then returns false for every polygon.
    if (!tile || !tile->header)
    {
        return;
    }
    const int n = tile->header->polyCount;
    m_nodes.assign(std::size_t(n), Node{});
    const int target = int(nav.decodePolyIdPoly(targetRef));
    if (target < 0 || target >= n)
    {
        return;
    }
    std::vector<int> seeds;
    m_goals.push_back(targetPos);
    Node& t = m_nodes[std::size_t(target)];
    // The target's next stays -1, which ends every chain that leads here. Its mid is the goal
    // point, so costs are measured to targetPos and not to a portal.
    t.part = 0;
    t.cost = 0.0f;
    t.mid = targetPos;
    seeds.push_back(target);
    Search(nav, seeds);

    // Parts of the mesh that cannot reach the target walk to their point nearest it instead.
    const dtPolyRef base = nav.getPolyRefBase(tile);
    std::vector<int> stack;
    for (int i = 0; i < n; ++i)
    {
        if (m_nodes[std::size_t(i)].part >= 0 || !Walkable(tile, i, filter))
        {
            continue;
        }
        // Flood the part, marking it with a provisional part, and find its nearest polygon.
        const int part = int(m_goals.size());
        int best = i;
        float bestDist = 1e30f;
        Vector3 bestPoint = m_nodes[std::size_t(i)].mid;
        stack.assign(1, i);
        m_nodes[std::size_t(i)].part = part;
        while (!stack.empty())
        {
            const int k = stack.back();
            stack.pop_back();
            float closest[3];
            if (dtStatusSucceed(query.closestPointOnPoly(base | dtPolyRef(k), &targetPos.x, closest, nullptr)))
            {
                const float d = dtVdistSqr(closest, &targetPos.x);
                if (d < bestDist)
                {
                    bestDist = d;
                    best = k;
                    bestPoint = ToV(closest);
                }
            }
            for (unsigned int l = tile->polys[k].firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
            {
                const dtPolyRef ref = tile->links[l].ref;
                const int j = int(nav.decodePolyIdPoly(ref));
                if (ref && m_nodes[std::size_t(j)].part < 0 && Walkable(tile, j, filter))
                {
                    // Marking on push keeps a polygon from being stacked twice. The cost stays at
                    // 1e30, which is how Search tells this mark from a finished part.
                    m_nodes[std::size_t(j)].part = part;
                    stack.push_back(j);
                }
            }
        }
        // part was read from m_goals.size() before the flood, so this push puts the goal at
        // exactly that index.
        m_goals.push_back(bestPoint);
        Node& g = m_nodes[std::size_t(best)];
        g.cost = 0.0f;
        g.mid = bestPoint;
        seeds.assign(1, best);
        Search(nav, seeds);
    }
}

// Dijkstra outward from the seeds, whose part and zero cost the caller must have set. It expands
// from the goal side, so a polygon reached from i gets i as its next. If the first portal midpoint
// lies 3 units from the goal, the polygon behind it costs 3; one whose portal midpoint is 4
// further on costs 7.
void NavFlowField::Search(const dtNavMesh& nav, std::vector<int>& seeds)
{
    const dtMeshTile* tile = nav.getTile(0);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int s : seeds)
    {
        open.push({0.0f, s});
    }
    const int part = m_nodes[std::size_t(seeds.front())].part;
    while (!open.empty())
    {
        const auto [c, i] = open.top();
        open.pop();
        Node& from = m_nodes[std::size_t(i)];
        // A polygon is pushed again whenever its cost drops and the old entry stays queued; an
        // entry dearer than the node's present cost is outdated.
        if (c > from.cost)
        {
            continue;
        }
        const dtPolyRef iRef = nav.getPolyRefBase(tile) | dtPolyRef(i);
        for (unsigned int l = tile->polys[i].firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
        {
            const dtPolyRef jRef = tile->links[l].ref;
            if (!jRef)
            {
                continue;
            }
            const int j = int(nav.decodePolyIdPoly(jRef));
            Node& to = m_nodes[std::size_t(j)];
            // A provisional part mark (from the flood) is overwritten; another finished part is not.
            if (to.part >= 0 && to.part != part && to.cost < 1e29f)
            {
                continue;
            }
            const dtPoly& pj = tile->polys[j];
            if (pj.getType() != DT_POLYTYPE_GROUND)
            {
                continue;
            }
            // The portal from j back to i, as j's edge: left and right seen walking from j to i.
            for (unsigned int m = pj.firstLink; m != DT_NULL_LINK; m = tile->links[m].next)
            {
                if (tile->links[m].ref != iRef)
                {
                    continue;
                }
                const int e = tile->links[m].edge;
                const Vector3 left = ToV(&tile->verts[pj.verts[e] * 3]);
                // The modulo closes the outline: edge 3 of a quad runs from vertex 3 to vertex 0.
                const Vector3 right = ToV(&tile->verts[pj.verts[(e + 1) % int(pj.vertCount)] * 3]);
                const Vector3 mid = (left + right) * 0.5f;
                const float nc = c + glm::distance(mid, from.mid);
                if (nc < to.cost)
                {
                    to.cost = nc;
                    to.next = i;
                    to.part = part;
                    to.left = left;
                    to.right = right;
                    to.mid = mid;
                    open.push({nc, j});
                }
                break;
            }
        }
    }
}

bool NavFlowField::Steer(std::uint32_t polyRef, const Vector3& from, int maxPortals, Corner& out) const
{
    const std::size_t start = std::size_t(polyRef & m_polyMask);
    // A cost still at 1e30 means the flood marked the polygon but no search reached it, so it has
    // no way on.
    if (start >= m_nodes.size() || m_nodes[start].part < 0 || m_nodes[start].cost >= 1e29f)
    {
        return false;
    }
    // The portals ahead, then the end of the window: the goal, or the midpoint of the last portal.
    constexpr int kMaxWindow = 16;
    maxPortals = std::min(maxPortals, kMaxWindow);
    Vector3 lefts[kMaxWindow + 1], rights[kMaxWindow + 1];
    int count = 0;
    int at = int(start);
    while (m_nodes[std::size_t(at)].next >= 0 && count < maxPortals)
    {
        lefts[count] = m_nodes[std::size_t(at)].left;
        rights[count] = m_nodes[std::size_t(at)].right;
        ++count;
        at = m_nodes[std::size_t(at)].next;
    }
    const Node& last = m_nodes[std::size_t(at)];
    const bool reachesGoal = last.next < 0;
    Vector3 end;
    float endRest = 0.0f;
    if (reachesGoal)
    {
        end = last.mid;
    }
    else
    {
        // The window ends on its last portal's midpoint, from which the field knows the rest.
        --count;
        end = (lefts[count] + rights[count]) * 0.5f;
        // The last portal pushed belongs to the polygon before `at`: its field value is the rest.
        int p = int(start);
        // With portals taken from polygons A, B, C and D, count has dropped to 3: end is the
        // midpoint of D's portal, and three steps from A reach D, whose cost starts at that same
        // midpoint.
        for (int k = 0; k < count; ++k)
        {
            p = m_nodes[std::size_t(p)].next;
        }
        endRest = m_nodes[std::size_t(p)].cost;
    }
    lefts[count] = end;
    rights[count] = end;
    ++count;

    // A simple funnel over the window; its first corner is where to walk, the rest is measured.
    Vector3 apex = from, portalLeft = from, portalRight = from;
    int leftIndex = 0, rightIndex = 0;
    Vector3 points[kMaxWindow + 2];
    int npoints = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vector3& left = lefts[i];
        const Vector3& right = rights[i];
        // A walker within 0.001 units of the first portal would get a funnel with no usable
        // opening, so that portal is skipped, unless it is the end point itself.
        if (i == 0 && i + 1 < count)
        {
            float t;
            if (dtDistancePtSegSqr2D(&apex.x, &left.x, &right.x, t) < 1e-6f)
            {
                continue; // standing on the first portal
            }
        }
        // In (x, z) with the apex at (0, 0), left side (-1, 1) and right side (1, 1): a new right
        // of (0.5, 1) gives -0.5 here and 1.5 against the left side, so the funnel narrows. A new
        // right of (-2, 1) gives -3 and -1: it has crossed the left side, and the way must bend
        // there.
        if (dtTriArea2D(&apex.x, &portalRight.x, &right.x) <= 0.0f)
        {
            if (dtVequal(&apex.x, &portalRight.x) || dtTriArea2D(&apex.x, &portalLeft.x, &right.x) > 0.0f)
            {
                portalRight = right;
                rightIndex = i;
            }
            else
            {
                // The crossed left end becomes a corner and the new apex. Scanning resumes at the
                // portal after it, because those already passed were measured from the old apex.
                apex = portalLeft;
                points[npoints++] = apex;
                portalRight = apex;
                rightIndex = leftIndex;
                i = leftIndex;
                continue;
            }
        }
        if (dtTriArea2D(&apex.x, &portalLeft.x, &left.x) >= 0.0f)
        {
            if (dtVequal(&apex.x, &portalLeft.x) || dtTriArea2D(&apex.x, &portalRight.x, &left.x) < 0.0f)
            {
                portalLeft = left;
                leftIndex = i;
            }
            else
            {
                apex = portalRight;
                points[npoints++] = apex;
                portalLeft = apex;
                leftIndex = rightIndex;
                i = rightIndex;
                continue;
            }
        }
    }
    points[npoints++] = end;
    // A corner right under the walker is passed already: steer to the one after it.
    int first = 0;
    // Closeness is 0.01 units on the ground plane, height ignored. The last point is never
    // skipped, so there is one to return.
    while (first + 1 < npoints && dtVdist2DSqr(&points[first].x, &from.x) < 1e-4f)
    {
        ++first;
    }
    out.point = points[first];
    out.isGoal = reachesGoal && first == npoints - 1;
    out.part = m_nodes[start].part;
    // Counts from the chosen corner, not from the walker: legs of 3 and 4 units after it and an
    // endRest of 20 give 27.
    float rest = endRest;
    for (int k = first; k + 1 < npoints; ++k)
    {
        rest += glm::distance(points[k], points[k + 1]);
    }
    out.rest = rest;
    return true;
}

} // namespace engine
