/*
 * Moves a crowd of figures by simple steering, one step per frame in Update. Add registers a
 * figure with a random target, rest and pace; Update then sorts the living figures into a ground
 * grid, sums the push from near neighbours, blends it with the walk to the target and writes the
 * new pose and animator parameters. Steering reads the positions taken as the frame began, so a
 * figure already moved does not influence those after it. Random numbers come from one stream, so
 * the order of the draws is part of the result that Fingerprint digests.
 */
#include "game/assets/demo/DemoCrowdDirector.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace engine;

// The area is a Vector2 whose y holds world z: with z from -6 to 10, a draw of 0.5 gives z = 2.
// The braces fix the order of the draws, x before z.
Vector3 DemoCrowdDirector::RandomPoint()
{
    return {areaMin.x + (areaMax.x - areaMin.x) * m_random.Value(), 0.0f,
            areaMin.y + (areaMax.y - areaMin.y) * m_random.Value()};
}

// The figure must not be null, while its Animator may be missing. Reordering the draws here
// changes the run that follows from the same stream.
void DemoCrowdDirector::Add(GameObject* figure)
{
    Agent a;
    a.transform = &figure->GetTransform();
    a.animator = figure->GetComponent<Animator>();
    a.target = RandomPoint();
    a.rest = m_random.Value() * 2.0f;
    a.speedScale = 0.8f + 0.4f * m_random.Value();
    if (Animator* anim = a.animator.Get())
    {
        // Picks the whole number 0, 1 or 2: a draw of 0.5 gives 1.4995, floored to 1. The factor
        // stays below 3 so that a draw of exactly 1 still gives 2.
        anim->SetFloat("IdleBlend", std::floor(m_random.Value() * 2.999f));
    }
    m_agents.push_back(a);
}

// The figures are mixed in the order they were added, and those gone are skipped. Because raw bits
// are compared, 0.0 and -0.0 count as different; shifting out the low byte first keeps the digest
// independent of the machine's byte order.
std::uint64_t DemoCrowdDirector::Fingerprint() const
{
    std::uint64_t h = 1469598103934665603ull; // FNV-1a over the raw bits
    auto mix = [&h](float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
    };
    for (const Agent& a : m_agents)
    {
        if (const Transform* t = a.transform.Get())
        {
            const Vector3 p = t->GetLocalPosition();
            const Quaternion q = t->GetLocalRotation();
            for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
            {
                mix(v);
            }
        }
    }
    return h;
}

void DemoCrowdDirector::Update()
{
    // A frame without elapsed time changes nothing: no random number is drawn and no rest runs
    // down.
    float dt = Time::DeltaTime();
    if (dt <= 0.0f || m_agents.empty())
    {
        return;
    }
    // The neighbour grid covers where the figures stand, in cells `separation` wide: a 3 × 3 block
    // of cells holds every figure near enough to push. A crowd spread so thin that the grid would
    // have many more cells than figures gets wider cells instead.
    std::vector<Transform*> transforms(m_agents.size());
    constexpr std::size_t kAhead = 8; // figures whose references are asked for before their turn
    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        if (i + kAhead < m_agents.size())
        {
            m_agents[i + kAhead].transform.Prefetch();
        }
        transforms[i] = m_agents[i].transform.Get();
        if (transforms[i])
        {
            Transform::Prefetch(*transforms[i]);
        }
    }
    std::vector<Vector3> positions(m_agents.size());
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        // A figure that is gone gets a far placeholder to keep the indices aligned; it enters
        // neither the bounds nor the grid.
        positions[i] = transforms[i] ? transforms[i]->GetPosition() : Vector3(1e6f);
        if (transforms[i])
        {
            lo = glm::min(lo, Vector2(positions[i].x, positions[i].z));
            hi = glm::max(hi, Vector2(positions[i].x, positions[i].z));
        }
    }
    if (lo.x > hi.x)
    {
        return; // no figure left
    }
    // The floor keeps the divisions below valid when separation is set to zero.
    float cell = std::max(separation, 0.1f);
    const double maxCells = 4.0 * static_cast<double>(m_agents.size()) + 64.0;
    // For 50 figures spread over 12 by 16 units the limit is 264 cells; 0.75 wide cells would need
    // about 462, so the width doubles once to 1.5, needing about 150. Working in double keeps a
    // huge spread from overflowing an int before the limit applies.
    while ((static_cast<double>(hi.x - lo.x) / cell + 3.0) * (static_cast<double>(hi.y - lo.y) / cell + 3.0) > maxCells)
    {
        cell *= 2.0f;
    }
    // Three extra cells leave an empty border on both sides and room for the cut-off fraction: a
    // 12 unit span with 0.75 cells uses columns 1 to 17 of 19.
    const int cols = static_cast<int>((hi.x - lo.x) / cell) + 3;
    const int rows = static_cast<int>((hi.y - lo.y) / cell) + 3;
    auto cellOf = [&](const Vector3& p)
    {
        int cx = std::clamp(static_cast<int>((p.x - lo.x) / cell) + 1, 0, cols - 1);
        int cz = std::clamp(static_cast<int>((p.z - lo.y) / cell) + 1, 0, rows - 1);
        return std::pair{cx, cz};
    };
    // The figures sorted by cell, each cell's run holding its figures' ground positions, the last
    // added first; a figure's neighbours are then read from a few runs in order.
    const std::size_t cellCount = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    m_cellStart.assign(cellCount + 1, 0);
    m_agentCell.assign(m_agents.size(), -1);
    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        if (transforms[i])
        {
            auto [cx, cz] = cellOf(positions[i]);
            m_agentCell[i] = cz * cols + cx;
            // Counts are stored one entry late, so the running sum below turns them into start
            // positions: counts 2, 0, 3 become 0, 2, 2, 5.
            ++m_cellStart[static_cast<std::size_t>(m_agentCell[i]) + 1];
        }
    }
    for (std::size_t c = 0; c < cellCount; ++c)
    {
        m_cellStart[c + 1] += m_cellStart[c];
    }
    m_slots.resize(static_cast<std::size_t>(m_cellStart[cellCount]));
    // A separate write cursor per cell leaves m_cellStart intact for the neighbour search.
    m_cellFill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    // Going backwards fixes the order inside a run, and with it the order in which pushes are
    // added; another order could change the rounding and so the digest.
    for (std::size_t i = m_agents.size(); i-- > 0;)
    {
        if (m_agentCell[i] >= 0)
        {
            const Vector3& p = positions[i];
            m_slots[static_cast<std::size_t>(m_cellFill[static_cast<std::size_t>(m_agentCell[i])]++)] = {
                p.x, p.y, p.z, static_cast<int>(i)};
        }
    }
    // A little beyond the separation squared, so that rounding never skips a figure inside it.
    const float farSq = separation * separation * 1.001f;
    // The exponential makes the share depend on elapsed time rather than frame count: at 1/60 s it
    // is about 0.095, and the turn below about 0.154.
    const float follow = 1.0f - std::exp(-6.0f * dt); // how far a velocity moves towards the desired one
    const float turn = 1.0f - std::exp(-10.0f * dt);  // how far a heading turns towards the walk
    for (std::size_t i = 0; i < m_agents.size(); ++i)
    {
        Agent& a = m_agents[i];
        Transform* t = transforms[i];
        if (!t)
        {
            continue;
        }
        Vector3 pos = positions[i];
        Vector3 push(0.0f);
        const int cx = m_agentCell[i] % cols, cz = m_agentCell[i] / cols;
        for (int dz = -1; dz <= 1; ++dz)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                int x = cx + dx, z = cz + dz;
                if (x < 0 || z < 0 || x >= cols || z >= rows)
                {
                    continue;
                }
                const std::size_t c = static_cast<std::size_t>(z * cols + x);
                for (int s = m_cellStart[c], e = m_cellStart[c + 1]; s < e; ++s)
                {
                    const Slot& other = m_slots[static_cast<std::size_t>(s)];
                    if (static_cast<std::size_t>(other.index) == i)
                    {
                        continue;
                    }
                    Vector3 d = pos - Vector3(other.x, other.y, other.z);
                    d.y = 0.0f;
                    if (d.x * d.x + d.z * d.z > farSq)
                    {
                        continue; // surely beyond the separation: no root needed
                    }
                    float dist = glm::length(d);
                    // Figures on practically the same spot have no usable direction, so they are
                    // left out, which also avoids a division by zero.
                    if (dist < separation && dist > 1e-4f)
                    {
                        // The push fades linearly to zero at the separation: at distance 0.25 of
                        // 0.75 it has length 0.67, worth 2.6 units per second after the scaling
                        // below at the default speed.
                        push += d / dist * (separation - dist) / separation;
                    }
                }
            }
        }
        Vector3 desired(0.0f);
        // A resting figure wants to stand still, yet neighbours can still shove it. When the rest
        // ends it gets a new target, and walks from the next frame on.
        if (a.rest > 0.0f)
        {
            a.rest -= dt;
            if (a.rest <= 0.0f)
            {
                a.rest = 0.0f;
                a.target = RandomPoint();
            }
        }
        else
        {
            Vector3 to = a.target - pos;
            to.y = 0.0f;
            float dist = glm::length(to);
            // Arriving within 0.4 units starts a rest of 1 to 4 seconds; it also keeps the
            // division in the other branch away from zero.
            if (dist < 0.4f)
            {
                a.rest = 1.0f + 3.0f * m_random.Value();
                if (Animator* anim = a.animator.Get())
                {
                    anim->SetFloat("IdleBlend", std::floor(m_random.Value() * 2.999f));
                    if (m_random.Value() < 0.2f)
                    {
                        anim->SetTrigger("Dance");
                    }
                }
            }
            else
            {
                desired = to / dist * speed * a.speedScale;
            }
        }
        desired += push * speed * 1.5f;
        a.velocity = Lerp(a.velocity, desired, follow);
        Vector3 next = pos + a.velocity * dt;
        // The clamp limits the position but not the velocity, so a figure pressed against the edge
        // may go on walking in place.
        next.x = std::clamp(next.x, areaMin.x, areaMax.x);
        next.z = std::clamp(next.z, areaMin.y, areaMax.y);
        next.y = 0.0f;
        float moving = glm::length(a.velocity);
        Quaternion rot = t->GetRotation();
        // Below this speed the heading is kept, since a tiny velocity gives no steady direction to
        // face.
        if (moving > 0.3f)
        {
            rot = Slerp(rot, LookRotation(a.velocity), turn);
        }
        t->SetPositionAndRotation(next, rot);
        bool walking = moving > 0.6f;
        Animator* anim = walking != a.walking ? a.animator.Get() : nullptr; // only a change is told
        if (anim)
        {
            anim->SetBool("Walk", walking);
            if (!walking)
            {
                anim->SetTrigger("Idle");
            }
        }
        // Remembered even without an Animator, so the comparison above reacts to changes alone.
        a.walking = walking;
    }
}
