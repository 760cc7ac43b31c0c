// Settings carried by every pooled asset: how many instances the pool makes at start-up and what
// happens to an instance when it comes back.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class PoolItem : public engine::Component
{
public:
    /// Instances created when the pool fills.
    std::int32_t minCount = 1;
    /// On return the instance is reset and destroyed instead of kept.
    bool isSingleUse = false;
    /// On return the instance stays active, parked out of sight, instead of being deactivated.
    bool isActiveAfterReturn = false;
    /// The bulk return before a scene load leaves it where it is; only an explicit return takes it back.
    bool forceReturnOnly = false;
};
