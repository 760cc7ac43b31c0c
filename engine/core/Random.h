// The engine-wide random generator (xoshiro128**): one stream for the whole game, seeded with
// InitState, so a run started with a seed repeats exactly on every machine. Distributions are our
// own arithmetic, not the standard library's, for the same reason.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

namespace Random
{
/// Restarts the stream from `seed`.
void InitState(std::uint32_t seed);
/// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// A uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
/// A uniform float in [0, 1].
float Value();
/// A uniform point inside the unit circle.
Vector2 InsideUnitCircle();
/// A uniform point on the unit sphere.
Vector3 OnUnitSphere();
/// A uniform point inside the unit sphere.
Vector3 InsideUnitSphere();
/// The next raw 32 bits.
std::uint32_t NextUInt();
} // namespace Random

/// A private generator with the same algorithm, for code that must not disturb the global stream.
class RandomStream
{
public:
    explicit RandomStream(std::uint64_t seed);
    std::uint32_t Next();
    /// Uniform integer in [minInclusive, maxExclusive).
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [0, 1].
    float Value();

private:
    std::uint32_t m_s[4];
};

} // namespace engine
