// Keeps the crowd: spawns, adds and removes characters and counts arrivals.
// It takes part in the ordered start-up now; its game behaviour joins in its own change.
#pragma once

#include "engine/core/Math.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

#include <string>

class PathManager : public QAV_Singleton<PathManager>, public IInitCallBack
{
public:
    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }
    /// Spawns the starting crowd of the level just placed.
    void Init() {}
    /// Places the final destination `prefabPath` from the pool at world position `pos`.
    void SpawnFinalDestination(const std::string& prefabPath, engine::Vector3 pos)
    {
        (void)prefabPath;
        (void)pos;
    }
};
