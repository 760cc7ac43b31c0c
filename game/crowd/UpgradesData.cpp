#include "game/crowd/UpgradesData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/// `v` truncated toward zero, held within the int32 range.
int TruncToInt(float v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    if (v >= 2147483648.0f)
    {
        return std::numeric_limits<int>::max();
    }
    if (v <= -2147483648.0f)
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}
} // namespace

bool UpgradesData::IsMaxxed() const { return MaxLevel > 0 && Level() >= MaxLevel; }

int UpgradesData::GetNextUpgradeCost() const
{
    float c = BaseCost;
    float f = AltCostFactor;
    const int steps = Level() - 1;
    for (int step = 0; step < steps; ++step)
    {
        const float before = c;
        const float factorBefore = f;
        if (CostLimitForAltFactor > 0.0f && c > CostLimitForAltFactor)
        {
            c = c * f;
            f = std::max(f - AltDecrementFactor, AltLowLimit);
        }
        else
        {
            c = c * CostIncrementMult;
        }
        if ((c == before && f == factorBefore) || std::isinf(c))
        {
            break; // nothing changes any more: the rest of a very high level's steps are the same
        }
    }
    return TruncToInt(c);
}

int UpgradesData::AccumulatedValue(int level) const
{
    float v = BaseValue;
    for (int i = 1; i < level; ++i)
    {
        const float next = v + IncrementalValue;
        if (next == v)
        {
            break; // the increment no longer changes the value in single precision
        }
        v = next;
    }
    return TruncToInt(v);
}
