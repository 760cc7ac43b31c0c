// Keeps the platform catalogue.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class PlatformManager : public QAV_Singleton<PlatformManager>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
};
