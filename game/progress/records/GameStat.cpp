/*
 * Both count changes are computed in 64 bits and clamped before narrowing, so no int32 input can
 * overflow.
 */
#include "game/progress/records/GameStat.h"

#include <algorithm>
#include <limits>

void GameStat::IncreaseStatValue(int32_t amount)
{
    int64_t v = int64_t(statCount) + amount;
    statCount =
        int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void GameStat::DecreaseStatValue(int32_t amount)
{
    int64_t v = int64_t(statCount) - amount;
    // 3 minus 5 gives -2, stored as 0; a negative amount raises the count, hence the upper limit.
    statCount = int32_t(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}
