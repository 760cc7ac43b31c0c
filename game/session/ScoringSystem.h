// Keeps the session score and the best score.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class ScoringSystem : public QAV_Singleton<ScoringSystem>, public IInitCallBack
{
public:
    /// Raised after every change of the score.
    static inline engine::Event<> onScoreUpdated;
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
};
