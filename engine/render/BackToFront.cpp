#include "engine/render/BackToFront.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace engine
{

namespace
{
// Below this many instances a comparison sort is quicker than passes over 256 buckets.
constexpr std::size_t kRadixFrom = 256;

/// A key that orders as `depth` orders, largest depth first: the float's bits made to compare as
/// unsigned integers (negative numbers reversed), then turned round.
std::uint32_t FarFirstKey(float depth)
{
    const auto bits = std::bit_cast<std::uint32_t>(depth + 0.0f); // -0 becomes +0
    const std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~ascending;
}
} // namespace

void BackToFront(const std::vector<float>& depths, std::vector<std::uint32_t>& order, BackToFrontScratch& scratch)
{
    const std::size_t n = depths.size();
    // Each element is its key above its index: sorting by the key keeps the gathered order within it.
    std::vector<std::uint64_t>& items = scratch.a;
    items.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        items[i] = static_cast<std::uint64_t>(FarFirstKey(depths[i])) << 32 | static_cast<std::uint32_t>(i);
    }
    if (n < kRadixFrom)
    {
        std::sort(items.begin(), items.end()); // no two elements are equal: the index tells them apart
    }
    else
    {
        // Least significant byte of the key first; each pass is stable, so the last leaves the
        // elements ordered by the whole key and, within a key, by index.
        std::array<std::array<std::uint32_t, 256>, 4> counts{};
        for (const std::uint64_t item : items)
        {
            for (std::size_t pass = 0; pass < 4; ++pass)
            {
                ++counts[pass][(item >> (32 + 8 * pass)) & 0xFFu];
            }
        }
        std::vector<std::uint64_t>& other = scratch.b;
        other.resize(n);
        std::vector<std::uint64_t>* from = &items;
        std::vector<std::uint64_t>* to = &other;
        for (std::size_t pass = 0; pass < 4; ++pass)
        {
            std::array<std::uint32_t, 256>& count = counts[pass];
            const unsigned shift = 32 + 8 * static_cast<unsigned>(pass);
            if (count[((*from)[0] >> shift) & 0xFFu] == n)
            {
                continue; // every key has the same byte here
            }
            std::uint32_t start = 0;
            for (std::uint32_t& c : count)
            {
                const std::uint32_t here = c;
                c = start;
                start += here;
            }
            for (const std::uint64_t item : *from)
            {
                (*to)[count[(item >> shift) & 0xFFu]++] = item;
            }
            std::swap(from, to);
        }
        if (from != &items)
        {
            items.swap(other);
        }
    }
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        order[i] = static_cast<std::uint32_t>(items[i]);
    }
}

} // namespace engine
