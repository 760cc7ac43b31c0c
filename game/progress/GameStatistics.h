// Keeps the named statistics of the player's history.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class GameStatistics : public QAV_Singleton<GameStatistics>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
    }
};
