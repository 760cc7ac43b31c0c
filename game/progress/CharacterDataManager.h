// Keeps the character and glove catalogue.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class CharacterDataManager : public QAV_Singleton<CharacterDataManager>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
};
