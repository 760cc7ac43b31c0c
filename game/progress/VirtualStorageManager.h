// The start-up manager of the virtual storage: in the ordered start-up it creates the currency
// item set and initialises the storage with it, before anything reads a balance. It holds no
// balances itself.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"

namespace QAVVirtualStorage
{

/// Initialises the virtual storage during start-up.
class VirtualStorageManager : public QAV_Singleton<VirtualStorageManager>, public IInitCallBack
{
public:
    /// Creates a VirtualAssets, calls VirtualStorage::Initialize with it, unregisters, calls back.
    void Init(std::function<void()> callBack) override;
};

} // namespace QAVVirtualStorage
