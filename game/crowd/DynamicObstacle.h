// Stretches an obstacle's height to the local player's height every frame: the local scale's y
// becomes the player's position, in the obstacle's parent frame, along the up axis.
#pragma once

#include "engine/core/Component.h"

class DynamicObstacle : public engine::Component
{
public:
    void Update() override;
};
