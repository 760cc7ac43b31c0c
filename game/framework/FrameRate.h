// Asks the platform for 60 frames per second when it starts.
#pragma once

#include "engine/core/Component.h"

class FrameRate : public engine::Component
{
public:
    static constexpr int kTargetFrameRate = 60;
    void Start() override;
};
