// What an object led along platform splines can be told by its follower: the height offset it
// is carried at (so a body can sit on a step above the spline).
#pragma once

class ISplineFollower
{
public:
    virtual ~ISplineFollower() = default;
    /// The follower's height offset changed to `yOffset` world units.
    virtual void SetYoffset(float yOffset) = 0;
};
