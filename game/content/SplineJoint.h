// A spline's end as platforms are chained by it: where the next platform starts and how it turns.
#pragma once

#include "engine/core/Math.h"

/// A position and a rotation at one end of a spline.
struct SplineJoint
{
    engine::Vector3 Position{0, 0, 0};
    engine::Quaternion Rotation{1, 0, 0, 0};
};
