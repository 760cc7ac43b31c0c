// The draw order of a transparent batch: the largest view depth first, equal depths in the order
// they were gathered, for few instances (a comparison sort) and many (the radix passes), against a
// stable comparison sort of the same depths.
#include "engine/render/BackToFront.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>

using engine::BackToFront;
using engine::BackToFrontScratch;

namespace
{
std::vector<std::uint32_t> StableFarFirst(const std::vector<float>& depths)
{
    std::vector<std::uint32_t> order(depths.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depths[a] > depths[b]; });
    return order;
}
} // namespace

TEST(BackToFront, OrdersFarFirstAndKeepsTheGatheredOrderOfEqualDepths)
{
    std::mt19937 random(7);
    // Depths spread wide, and depths drawn from a few values so that many are equal (a crowd
    // standing in rows), with zeros of both signs, tiny and huge values among them.
    std::uniform_real_distribution<float> wide(-500.0f, 500.0f);
    std::uniform_int_distribution<int> few(0, 5);
    const float special[] = {-0.0f, 0.0f, 1e-30f, -1e-30f, 3e38f, -3e38f, std::numeric_limits<float>::infinity()};
    BackToFrontScratch scratch; // shared by every case, as the batch builder shares it
    for (const std::size_t n : {0u, 1u, 2u, 255u, 256u, 257u, 5000u})
    {
        for (const bool ties : {false, true})
        {
            std::vector<float> depths(n);
            for (std::size_t i = 0; i < n; ++i)
            {
                depths[i] = ties ? static_cast<float>(few(random)) - 2.5f : wide(random);
            }
            for (std::size_t k = 0; k < n && k < std::size(special); ++k)
            {
                depths[k * n / std::size(special)] = special[k];
            }
            std::vector<std::uint32_t> order;
            BackToFront(depths, order, scratch);
            EXPECT_EQ(order, StableFarFirst(depths)) << n << " depths" << (ties ? ", many equal" : "");
        }
    }
}

TEST(BackToFront, PutsAPositiveNanFirstAndANegativeOneLast)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const std::size_t n : {5u, 100u})
    {
        std::vector<float> depths(n, 1.0f);
        depths[1] = -nan;
        depths[n - 2] = nan;
        BackToFrontScratch scratch;
        std::vector<std::uint32_t> order;
        BackToFront(depths, order, scratch);
        ASSERT_EQ(order.size(), n);
        EXPECT_EQ(order.front(), n - 2);
        EXPECT_EQ(order.back(), 1u);
    }
}
