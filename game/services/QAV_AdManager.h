// The advertisement facade (no ad network behind it on the desktop).
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class QAV_AdManager : public QAV_Singleton<QAV_AdManager>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
    }
};
