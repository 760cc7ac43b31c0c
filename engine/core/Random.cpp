/*
 * Produces random numbers from a four-word state, and shapes them into ranges, points and
 * directions. SplitMix spreads a seed over the state, and Next then advances it by one step per
 * call. The functions in Random all draw from one shared stream, so an added or removed draw
 * shifts every later result. A separate RandomStream leaves that stream alone.
 */
#include "engine/core/Random.h"

namespace engine
{
namespace
{
// k must lie in 1 to 31: a shift by 32 bits is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RandomStream g_stream(0x5EED);
} // namespace

RandomStream::RandomStream(std::uint64_t seed)
{
    std::uint64_t x = seed;
    // Both calls advance x, so a and b differ even for a seed of zero.
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    m_s[0] = static_cast<std::uint32_t>(a);
    m_s[1] = static_cast<std::uint32_t>(a >> 32);
    m_s[2] = static_cast<std::uint32_t>(b);
    m_s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomStream::Next()
{
    const std::uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
    const std::uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Widened before subtracting, because the full int range spans more than an int can hold.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for game use, and the same everywhere.
    const std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    // For Range(1, 7) the span is 6; a raw value of 0x80000000 scales to 3 and returns 4.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

// Keeps the top 24 bits, which a float holds exactly. The largest, 16777215, is divided by itself
// and gives exactly 1.
float RandomStream::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

void Random::InitState(std::uint32_t seed) { g_stream = RandomStream(seed); }
std::uint32_t Random::NextUInt() { return g_stream.Next(); }
int Random::Range(int minInclusive, int maxExclusive) { return g_stream.Range(minInclusive, maxExclusive); }
float Random::Value() { return g_stream.Value(); }

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * g_stream.Value();
}

Vector2 Random::InsideUnitCircle()
{
    // Uniform by area: radius is the square root of a uniform value.
    const float angle = Value() * 2.0f * Mathf::Pi;
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::OnUnitSphere()
{
    // Equal slices of height cover equal areas of a sphere, so a uniform z gives no crowding at
    // the poles.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * Mathf::Pi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius: half the radius encloses one eighth of the ball, hence
// the cube root.
Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

} // namespace engine
