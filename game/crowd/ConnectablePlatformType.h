// What a connectable platform of a level is: where the path starts, a stop on the way, or the end.
#pragma once

/// The role of a platform in a level.
enum class ConnectablePlatformType
{
    Start = 0,
    Checkpoint = 1,
    End = 2
};
