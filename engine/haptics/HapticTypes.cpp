/*
 * Turns a haptic kind into its fixed name with a switch that has no default, so a value outside
 * the enumerators reaches the final "?"; the views point at string literals and never dangle.
 */
#include "engine/haptics/HapticTypes.h"

namespace engine
{

std::string_view HapticTypeName(HapticTypes type)
{
    switch (type)
    {
    case HapticTypes::Selection: return "Selection";
    case HapticTypes::Success: return "Success";
    case HapticTypes::Warning: return "Warning";
    case HapticTypes::Failure: return "Failure";
    case HapticTypes::LightImpact: return "LightImpact";
    case HapticTypes::MediumImpact: return "MediumImpact";
    case HapticTypes::HeavyImpact: return "HeavyImpact";
    case HapticTypes::RigidImpact: return "RigidImpact";
    case HapticTypes::SoftImpact: return "SoftImpact";
    }
    return "?";
}

} // namespace engine
