// One candidate of a weighted pick: an id (its position in the caller's candidate list) and its
// chance in whole percent. A plain value; QAV_Utilities::GetIdOfValueChances draws from a list.
#pragma once

#include <cstdint>

struct RandomValueChance
{
    /// The candidate's id, usually its index in the caller's list.
    std::int32_t id = 0;
    /// The candidate's chance in whole percent; the chances of one list add up to 100.
    std::int32_t chance = 0;

    /// An entry with id 0 and chance 0.
    RandomValueChance() = default;
    /// An entry for candidate `vid` with `vchance` percent.
    RandomValueChance(std::int32_t vid, std::int32_t vchance) : id(vid), chance(vchance) {}
    bool operator==(const RandomValueChance&) const = default;
};
