// The per-neighbour arithmetic of the crowd's steering and overlap passes (NavCrowd::Steer and
// OverlapPush), on the agent's neighbours laid out as a structure of arrays: what each neighbour
// adds to the agent's separation and avoidance, how fast the agent may close in on it, and how far
// it pushes the agent out of an overlap. Four neighbours at a time with SSE2, one at a time
// elsewhere, with the same results to the bit (the same operations in the same order, each
// correctly rounded, and a neighbour left out adds zero). Sums over the neighbours stay with the
// caller, in their order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine
{

/// What steering reads of an agent's neighbours, one lane each (unused lanes up to a multiple of
/// four are heeded by neither mask).
template <int kLanes> struct SteerNeighbours
{
    static_assert(kLanes % 4 == 0);
    alignas(16) float x[kLanes];
    alignas(16) float z[kLanes];
    alignas(16) float vx[kLanes];
    alignas(16) float vz[kLanes];
    alignas(16) float radius[kLanes];
    alignas(16) std::int32_t heedAvoid[kLanes]; ///< -1: the agent keeps apart from it and steers round it
    alignas(16) std::int32_t heedClose[kLanes]; ///< -1: the agent closes in on it no faster than the gap allows
};

/// The steering agent and the crowd's settings.
struct SteerSelf
{
    float x, z, vx, vz, radius;
    float horizon;       ///< seconds ahead it looks for collisions (0: none)
    float closeIn;       ///< how far beyond touching the closing limit reaches
    float lookAhead;     ///< neighbours matter this far beyond touching
    float separationGap; ///< agents keep about this much apart
    float closeSeconds;  ///< a gap closes no faster than this
};

/// Per lane: the separation and avoidance terms (zero where the neighbour adds none), and the
/// closing limit along the direction to the neighbour where its bit is set in `close`. A lane whose
/// bit is set in `sepParting` or `avoidParting` stands on the agent's point: its term is the
/// caller's parting direction times `sepWeight` or `avoidWeight`.
template <int kLanes> struct SteerTerms
{
    alignas(16) float sepX[kLanes];
    alignas(16) float sepZ[kLanes];
    alignas(16) float avoidX[kLanes];
    alignas(16) float avoidZ[kLanes];
    alignas(16) float sepWeight[kLanes];
    alignas(16) float avoidWeight[kLanes];
    alignas(16) float ux[kLanes];
    alignas(16) float uz[kLanes];
    alignas(16) float allowed[kLanes];
    std::uint32_t close = 0; ///< lanes whose closing limit applies, one bit each
    std::uint32_t sepParting = 0;
    std::uint32_t avoidParting = 0;
};

/// The unit direction (x, z) / len times `weight` in `outX`, `outZ`; when the two points nearly
/// coincide (len within 1e-4) they stay zero and lane `k` is marked in `parting` instead, for the
/// caller's own parting direction.
inline void AwayOrParting(float x, float z, float len, float weight, float& outX, float& outZ, std::uint32_t& parting,
                          int k)
{
    if (len > 1e-4f)
    {
        outX = x / len * weight;
        outZ = z / len * weight;
    }
    else
    {
        parting |= 1u << k;
    }
}

/// One lane, one neighbour at a time.
template <int kLanes>
inline void SteerLane(const SteerSelf& s, const SteerNeighbours<kLanes>& n, int k, SteerTerms<kLanes>& t)
{
    t.sepX[k] = t.sepZ[k] = t.avoidX[k] = t.avoidZ[k] = 0.0f;
    const float dx = s.x - n.x[k], dz = s.z - n.z[k];
    const float reach = s.radius + n.radius[k];
    const float distSq = dx * dx + dz * dz;
    if (n.heedAvoid[k] != 0 && !(distSq > (reach + s.lookAhead) * (reach + s.lookAhead)))
    {
        if (distSq < (reach + s.separationGap) * (reach + s.separationGap))
        {
            const float dist = std::sqrt(distSq);
            const float gap = dist - reach;
            const float weight = std::min(2.0f, (s.separationGap - gap) / s.separationGap);
            t.sepWeight[k] = weight;
            AwayOrParting(dx, dz, dist, weight, t.sepX[k], t.sepZ[k], t.sepParting, k);
        }
        if (s.horizon > 0.0f && distSq > reach * reach)
        {
            // Time until the two touch if both keep their velocities.
            const float vx = s.vx - n.vx[k], vz = s.vz - n.vz[k];
            const float dv = dx * vx + dz * vz;
            const float vv = vx * vx + vz * vz;
            const float disc = dv * dv - vv * (distSq - reach * reach);
            if (!(dv >= 0.0f) && vv > 1e-6f && disc > 0.0f) // not moving apart
            {
                const float time = (-dv - std::sqrt(disc)) / vv;
                if (time < s.horizon)
                {
                    const float sideX = dx + vx * time, sideZ = dz + vz * time;
                    const float len = std::sqrt(sideX * sideX + sideZ * sideZ);
                    const float weight = (s.horizon - time) / s.horizon;
                    t.avoidWeight[k] = weight;
                    AwayOrParting(sideX, sideZ, len, weight, t.avoidX[k], t.avoidZ[k], t.avoidParting, k);
                }
            }
        }
    }
    if (n.heedClose[k] != 0 && !(distSq > (reach + s.closeIn) * (reach + s.closeIn) || distSq < 1e-8f))
    {
        const float cx = n.x[k] - s.x, cz = n.z[k] - s.z;
        const float dist = std::sqrt(distSq);
        const float ux = cx / dist, uz = cz / dist;
        t.ux[k] = ux;
        t.uz[k] = uz;
        t.allowed[k] = std::max(0.0f, dist - reach) / s.closeSeconds + std::max(0.0f, n.vx[k] * ux + n.vz[k] * uz);
        t.close |= 1u << k;
    }
}

/// Every lane up to `count`.
template <int kLanes>
inline void SteerLanes(const SteerSelf& s, const SteerNeighbours<kLanes>& n, int count, SteerTerms<kLanes>& t)
{
    t.close = t.sepParting = t.avoidParting = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), tiny = _mm_set1_ps(1e-4f);
    const __m128 sx = _mm_set1_ps(s.x), sz = _mm_set1_ps(s.z), svx = _mm_set1_ps(s.vx), svz = _mm_set1_ps(s.vz);
    const __m128 sr = _mm_set1_ps(s.radius), look = _mm_set1_ps(s.lookAhead), sepGap = _mm_set1_ps(s.separationGap);
    const __m128 horizon = _mm_set1_ps(s.horizon), closeIn = _mm_set1_ps(s.closeIn);
    const __m128 closeSeconds = _mm_set1_ps(s.closeSeconds);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const bool avoiding = s.horizon > 0.0f;
    for (int k = 0; k < count; k += 4)
    {
        const __m128 nx = _mm_load_ps(n.x + k), nz = _mm_load_ps(n.z + k);
        const __m128 dx = _mm_sub_ps(sx, nx), dz = _mm_sub_ps(sz, nz);
        const __m128 reach = _mm_add_ps(sr, _mm_load_ps(n.radius + k));
        const __m128 distSq = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
        const __m128 dist = _mm_sqrt_ps(distSq);
        const __m128 lookReach = _mm_add_ps(reach, look);
        const __m128 heed =
            _mm_and_ps(_mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(n.heedAvoid + k))),
                       _mm_cmpngt_ps(distSq, _mm_mul_ps(lookReach, lookReach)));
        // Separation.
        const __m128 sepReach = _mm_add_ps(reach, sepGap);
        const __m128 sep = _mm_and_ps(heed, _mm_cmplt_ps(distSq, _mm_mul_ps(sepReach, sepReach)));
        const __m128 sepWeight =
            _mm_min_ps(_mm_div_ps(_mm_sub_ps(sepGap, _mm_sub_ps(dist, reach)), sepGap), _mm_set1_ps(2.0f));
        const __m128 apart = _mm_cmpgt_ps(dist, tiny);
        const __m128 sepOn = _mm_and_ps(sep, apart);
        _mm_store_ps(t.sepX + k, _mm_and_ps(sepOn, _mm_mul_ps(_mm_div_ps(dx, dist), sepWeight)));
        _mm_store_ps(t.sepZ + k, _mm_and_ps(sepOn, _mm_mul_ps(_mm_div_ps(dz, dist), sepWeight)));
        _mm_store_ps(t.sepWeight + k, sepWeight);
        t.sepParting |= std::uint32_t(_mm_movemask_ps(_mm_andnot_ps(apart, sep))) << k;
        // Avoidance: time until the two touch if both keep their velocities.
        __m128 avoidX = zero, avoidZ = zero;
        if (avoiding)
        {
            const __m128 reachSq = _mm_mul_ps(reach, reach);
            const __m128 vx = _mm_sub_ps(svx, _mm_load_ps(n.vx + k)), vz = _mm_sub_ps(svz, _mm_load_ps(n.vz + k));
            const __m128 dv = _mm_add_ps(_mm_mul_ps(dx, vx), _mm_mul_ps(dz, vz));
            const __m128 vv = _mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vz, vz));
            const __m128 disc = _mm_sub_ps(_mm_mul_ps(dv, dv), _mm_mul_ps(vv, _mm_sub_ps(distSq, reachSq)));
            const __m128 time = _mm_div_ps(_mm_sub_ps(_mm_xor_ps(dv, signBit), _mm_sqrt_ps(disc)), vv);
            __m128 avoid = _mm_and_ps(heed, _mm_cmpgt_ps(distSq, reachSq));
            avoid = _mm_and_ps(avoid, _mm_cmpnge_ps(dv, zero));
            avoid = _mm_and_ps(avoid, _mm_and_ps(_mm_cmpgt_ps(vv, _mm_set1_ps(1e-6f)), _mm_cmpgt_ps(disc, zero)));
            avoid = _mm_and_ps(avoid, _mm_cmplt_ps(time, horizon));
            const __m128 sideX = _mm_add_ps(dx, _mm_mul_ps(vx, time)), sideZ = _mm_add_ps(dz, _mm_mul_ps(vz, time));
            const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(sideX, sideX), _mm_mul_ps(sideZ, sideZ)));
            const __m128 weight = _mm_div_ps(_mm_sub_ps(horizon, time), horizon);
            const __m128 sideOn = _mm_cmpgt_ps(len, tiny);
            const __m128 avoidOn = _mm_and_ps(avoid, sideOn);
            avoidX = _mm_and_ps(avoidOn, _mm_mul_ps(_mm_div_ps(sideX, len), weight));
            avoidZ = _mm_and_ps(avoidOn, _mm_mul_ps(_mm_div_ps(sideZ, len), weight));
            _mm_store_ps(t.avoidWeight + k, weight);
            t.avoidParting |= std::uint32_t(_mm_movemask_ps(_mm_andnot_ps(sideOn, avoid))) << k;
        }
        _mm_store_ps(t.avoidX + k, avoidX);
        _mm_store_ps(t.avoidZ + k, avoidZ);
        // The closing limit.
        const __m128 closeReach = _mm_add_ps(reach, closeIn);
        const __m128 outside = _mm_or_ps(_mm_cmpgt_ps(distSq, _mm_mul_ps(closeReach, closeReach)),
                                         _mm_cmplt_ps(distSq, _mm_set1_ps(1e-8f)));
        const __m128 close =
            _mm_andnot_ps(outside, _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(n.heedClose + k))));
        const __m128 ux = _mm_div_ps(_mm_sub_ps(nx, sx), dist), uz = _mm_div_ps(_mm_sub_ps(nz, sz), dist);
        const __m128 gapSpeed = _mm_div_ps(_mm_max_ps(_mm_sub_ps(dist, reach), zero), closeSeconds);
        const __m128 along = _mm_add_ps(_mm_mul_ps(_mm_load_ps(n.vx + k), ux), _mm_mul_ps(_mm_load_ps(n.vz + k), uz));
        _mm_store_ps(t.ux + k, ux);
        _mm_store_ps(t.uz + k, uz);
        _mm_store_ps(t.allowed + k, _mm_add_ps(gapSpeed, _mm_max_ps(along, zero)));
        t.close |= std::uint32_t(_mm_movemask_ps(close)) << k;
    }
#else
    for (int k = 0; k < count; ++k)
    {
        SteerLane(s, n, k, t);
    }
#endif
}

/// An overlap pass's view of the agent's neighbours, one lane each (lanes beyond the last are worked
/// out and never added).
template <int kLanes> struct OverlapNeighbours
{
    static_assert(kLanes % 4 == 0);
    alignas(16) float x[kLanes];
    alignas(16) float z[kLanes];
    alignas(16) float radius[kLanes];
    alignas(16) float share[kLanes]; ///< the part of the correction the agent takes
};

/// Per lane, the push out of the neighbour (zero where they do not overlap). A lane whose bit is
/// set in `parting` stands on the agent's point: its push is the caller's parting direction times
/// `weight`.
template <int kLanes> struct OverlapTerms
{
    alignas(16) float x[kLanes];
    alignas(16) float y[kLanes]; ///< zero times the weight, as a push on the ground plane has it
    alignas(16) float z[kLanes];
    alignas(16) float weight[kLanes];
    std::uint32_t parting = 0;
};

/// One lane, one neighbour at a time.
template <int kLanes>
inline void OverlapLane(float x, float z, float radius, const OverlapNeighbours<kLanes>& n, int k,
                        OverlapTerms<kLanes>& t)
{
    t.x[k] = t.y[k] = t.z[k] = 0.0f;
    const float dx = x - n.x[k], dz = z - n.z[k];
    const float reach = radius + n.radius[k];
    const float distSq = dx * dx + dz * dz;
    if (distSq >= reach * reach)
    {
        return;
    }
    const float dist = std::sqrt(distSq);
    const float weight = (reach - dist) * n.share[k];
    t.weight[k] = weight;
    t.y[k] = 0.0f * weight;
    AwayOrParting(dx, dz, dist, weight, t.x[k], t.z[k], t.parting, k);
}

/// Every lane up to `count` (a multiple of four with SSE2).
template <int kLanes>
inline void OverlapLanes(float x, float z, float radius, const OverlapNeighbours<kLanes>& n, int count,
                         OverlapTerms<kLanes>& t)
{
    t.parting = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), tiny = _mm_set1_ps(1e-4f);
    const __m128 sx = _mm_set1_ps(x), sz = _mm_set1_ps(z), sr = _mm_set1_ps(radius);
    for (int k = 0; k < count; k += 4)
    {
        const __m128 dx = _mm_sub_ps(sx, _mm_load_ps(n.x + k)), dz = _mm_sub_ps(sz, _mm_load_ps(n.z + k));
        const __m128 reach = _mm_add_ps(sr, _mm_load_ps(n.radius + k));
        const __m128 distSq = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
        const __m128 overlap = _mm_cmpnge_ps(distSq, _mm_mul_ps(reach, reach));
        const __m128 dist = _mm_sqrt_ps(distSq);
        const __m128 weight = _mm_mul_ps(_mm_sub_ps(reach, dist), _mm_load_ps(n.share + k));
        const __m128 apart = _mm_cmpgt_ps(dist, tiny);
        const __m128 on = _mm_and_ps(overlap, apart);
        _mm_store_ps(t.x + k, _mm_and_ps(on, _mm_mul_ps(_mm_div_ps(dx, dist), weight)));
        _mm_store_ps(t.y + k, _mm_and_ps(overlap, _mm_mul_ps(zero, weight)));
        _mm_store_ps(t.z + k, _mm_and_ps(on, _mm_mul_ps(_mm_div_ps(dz, dist), weight)));
        _mm_store_ps(t.weight + k, weight);
        t.parting |= std::uint32_t(_mm_movemask_ps(_mm_andnot_ps(apart, overlap))) << k;
    }
#else
    for (int k = 0; k < count; ++k)
    {
        OverlapLane(x, z, radius, n, k, t);
    }
#endif
}

} // namespace engine
