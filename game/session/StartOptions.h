// What the command line asks of the next start-up of this engine run: the level to start at
// (0: the saved one). The game manager applies it once, when it starts.
#pragma once

#include "engine/core/RunStatic.h"

struct StartOptions
{
    int level = 0;

    /// The options of the current engine run.
    static StartOptions& Pending()
    {
        static engine::RunStatic<StartOptions> s_pending;
        return *s_pending;
    }
};
