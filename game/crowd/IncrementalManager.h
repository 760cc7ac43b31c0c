// Sells the three upgrades between levels.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "engine/core/Event.h"
#include "game/crowd/UpgradeType.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class IncrementalManager : public QAV_Singleton<IncrementalManager>, public IInitCallBack
{
public:
    /// Raised when an upgrade has been bought; argument: its type.
    static inline engine::Event<UpgradeType> onUpgradeType;
    int GetCurrentCharactersStart() const { return 8; }
    int GetRocketCapacity() const { return 20; }
    int GetCurrentEarnings() const { return 1; }
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
};
