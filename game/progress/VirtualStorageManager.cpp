/*
 * Runs the storage set-up as one start-up step and signals completion only afterwards.
 */
#include "game/progress/VirtualStorageManager.h"

#include "game/framework/InitProtocol.h"
#include "game/progress/VirtualAssets.h"
#include "game/progress/VirtualStorage.h"

namespace QAVVirtualStorage
{

void VirtualStorageManager::Init(std::function<void()> callBack)
{
    // Can be a local, because the registry keeps the shared item pointers and not this object.
    VirtualAssets assets;
    VirtualStorage::Initialize(assets);
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

} // namespace QAVVirtualStorage
