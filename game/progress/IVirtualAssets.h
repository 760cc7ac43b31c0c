// The set of items a virtual storage registers. Implemented by VirtualAssets; the storage only
// reads the list it returns.
#pragma once

#include "game/progress/VirtualItem.h"

#include <memory>
#include <vector>

namespace QAVVirtualStorage
{

/// A definition of the registered virtual items.
class IVirtualAssets
{
public:
    virtual ~IVirtualAssets() = default;
    /// The items the storage registers, in registry order.
    virtual std::vector<std::shared_ptr<VirtualItem>> GetVirtualItems() = 0;
};

} // namespace QAVVirtualStorage
