// Prepares, starts, loses and finishes a level.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

class GameManager : public QAV_Singleton<GameManager>, public IInitCallBack
{
public:
    /// Raised when play starts.
    static inline engine::Event<> onGameStart;
    /// Raised when the crowd is lost and the game ends.
    static inline engine::Event<> onGameEnd;
    /// Raised when a level is finished.
    static inline engine::Event<> onLevelFinished;
    /// Raised when the score multiplier has been processed.
    static inline engine::Event<> onScoreMultProcessed;
    /// Raised when a menu asks to be closed.
    static inline engine::Event<> onCloseUIMenu;
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
};
