// What a platform of a generated run is: an ordinary platform, one carrying an obstacle, or the
// finish. Level maps name these values ("Normal", "Obstacle", "Finish").
#pragma once

/// The kind of a run platform.
enum class PlatformType
{
    Normal = 0,
    Obstacle = 1,
    Finish = 2
};
