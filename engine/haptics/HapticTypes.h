// The kinds of haptic feedback the haptics service plays: a selection tick, the three
// notification patterns (success, warning, failure) and five impacts of different weight.
// Plain values only; playing them is Haptics' job.
#pragma once

#include <string_view>

namespace engine
{

/// A kind of haptic pattern.
enum class HapticTypes
{
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8
};

/// The kind's name as written in logs and reports ("MediumImpact"); "?" for an invalid value.
std::string_view HapticTypeName(HapticTypes type);

} // namespace engine
