// One pooled asset as set up with the pool: its PoolItem settings, its item name and its tag text.
// Also the per-item-name count the pool keeps.
#pragma once

#include "engine/core/Object.h"
#include "game/framework/PoolItem.h"

#include <cstdint>
#include <string>

struct AssetDetails
{
    /// The asset's PoolItem; an entry without one is not pooled.
    engine::Ref<PoolItem> pi;
    /// The item name (the asset's object name).
    std::string Name;
    /// The asset's tag text.
    std::string Tag;
};

struct ItemPoolCount
{
    ItemPoolCount() = default;
    /// Sets minCount to `c`; `cmax` is ignored.
    ItemPoolCount(std::int32_t c, std::int32_t cmax) : minCount(c) { (void)cmax; }
    std::int32_t minCount = 0;
    /// Instances created minus instances returned (bookkeeping only).
    std::int32_t currCount = 0;
};
