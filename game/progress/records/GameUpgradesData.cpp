#include "game/progress/records/GameUpgradesData.h"

#include <ctime>

engine::nrbf::DateTime DefaultOfflineStamp()
{
    // 0001-01-01 00:00 UTC in Unix seconds; the zone's offset there is its earliest known one.
    constexpr std::time_t kYearOne = -62135596800;
    tzset();
    std::tm local{};
    long offsetSeconds = 0;
    if (localtime_r(&kYearOne, &local) != nullptr)
    {
        offsetSeconds = local.tm_gmtoff;
    }
    int64_t ticks = offsetSeconds < 0 ? int64_t(-offsetSeconds) * 10'000'000 : 0;
    return {ticks, engine::nrbf::DateTimeKind::Utc};
}
