// Collects the icon sprites the interface uses.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class SpritesManager : public QAV_Singleton<SpritesManager>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
    }
};
