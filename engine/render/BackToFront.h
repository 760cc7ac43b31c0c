// The order in which a transparent batch's instances are drawn: back to front by view depth, in
// time linear in their number (a radix sort on the depths' bits, not comparisons). Instances at the
// same depth keep the order they were gathered in, so a frame is drawn the same way every time.
#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

/// Storage the sort reuses from call to call.
struct BackToFrontScratch
{
    std::vector<std::uint64_t> a;
    std::vector<std::uint64_t> b;
};

/// Fills `order` with the indices of `depths`, the largest depth first. Equal depths (0 and -0
/// among them) keep their order; a NaN depth comes first when positive and last when negative.
void BackToFront(const std::vector<float>& depths, std::vector<std::uint32_t>& order, BackToFrontScratch& scratch);

} // namespace engine
