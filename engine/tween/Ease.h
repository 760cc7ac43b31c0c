// Easing curves: the standard Penner set (in, out, in-out of sine, quad, cubic, quart, quint,
// expo, circ, back, elastic, bounce) plus linear. Pure functions of progress in [0, 1]; they
// return 0 at 0 and 1 at 1 (back and elastic overshoot in between).
#pragma once

#include <string_view>

namespace engine
{

enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

/// The eased progress for linear progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
/// The curve's name as written in data files ("OutQuad"); "?" for an invalid value.
std::string_view EaseName(Ease ease);
/// The curve with this name; false if there is none.
bool ParseEase(std::string_view name, Ease& out);

} // namespace engine
