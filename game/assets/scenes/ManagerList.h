// The managers of the ordered start-up, one child object each, in initialisation order.
#pragma once

namespace engine
{
class Transform;
}

/// Adds one child object per manager below `parent`, in initialisation order.
void AddManagers(engine::Transform& parent);
