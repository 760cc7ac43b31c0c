// Creates the currency item set and initialises the virtual storage.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

namespace QAVVirtualStorage
{

class VirtualStorageManager : public QAV_Singleton<VirtualStorageManager>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
    }
};

} // namespace QAVVirtualStorage
