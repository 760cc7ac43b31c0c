// The root record of the currency file "/VSData.QAV": the items by id. Plain record;
// VirtualStorageDataCodec maps it to and from the file.
#pragma once

#include "game/progress/records/StringMap.h"
#include "game/progress/records/VirtualItemData.h"

#include <memory>

namespace QAVVirtualStorage
{

/// Items by item id, in registry order.
struct VirtualStorageData
{
    std::shared_ptr<StringMap<std::shared_ptr<VirtualItemData>>> items; ///< may be null
};

} // namespace QAVVirtualStorage
