// Marks a platform as where the path starts, a checkpoint, or the end. The path drawing looks for
// it on a touched platform (or its ancestors): only a Start platform begins a path.
#pragma once

#include "engine/core/Component.h"
#include "game/crowd/ConnectablePlatformType.h"

class ConnectablePlatform : public engine::Component
{
public:
    /// The platform's role (set up with the platform).
    ConnectablePlatformType Ptype = ConnectablePlatformType::Start;
    /// The platform's role.
    ConnectablePlatformType PlatformType() const { return Ptype; }
};
