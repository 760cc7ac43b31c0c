// Stretches an obstacle's height to the local player's height every frame: the local scale's y
// becomes the player's position, in the obstacle's parent frame, along the up axis. A player at or
// below the obstacle's ground (height under kMinHeight) leaves the height as it is, so the obstacle
// never flattens to nothing.
#pragma once

#include "engine/core/Component.h"

class DynamicObstacle : public engine::Component
{
public:
    /// Lowest height it is stretched to, world units.
    static constexpr float kMinHeight = 0.05f;
    void Update() override;
};
