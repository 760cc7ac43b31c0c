// Tweens of interface state: a widget's anchored position (or one axis of it), a group's alpha, an
// image's colour (or its alpha). Each comes in two forms: from the value when the tween starts, or
// from a given value set at once. They sit beside the tweening service's transform tweens; a tween
// whose widget is gone does nothing. They set no target: callers tie a tween to the object whose
// tweens they cancel.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenService.h"

namespace engine::ui
{

class CanvasGroup;
class Image;
class RectTransform;

/// Moves the anchored position from its value when the tween starts to `to`.
Tween TweenAnchoredPosition(Ref<RectTransform> rect, Vector2 to, float seconds);
/// Puts the anchored position at `from` now and moves it to `to`.
Tween TweenAnchoredPosition(Ref<RectTransform> rect, Vector2 from, Vector2 to, float seconds);
/// Moves one axis of the anchored position (0 = x, 1 = y) from its value when the tween starts to `to`.
Tween TweenAnchoredAxis(Ref<RectTransform> rect, int axis, float to, float seconds);
/// Puts one axis of the anchored position (0 = x, 1 = y) at `from` now and moves it to `to`.
Tween TweenAnchoredAxis(Ref<RectTransform> rect, int axis, float from, float to, float seconds);
/// Fades the group's alpha from its value when the tween starts to `to`.
Tween TweenGroupAlpha(Ref<CanvasGroup> group, float to, float seconds);
/// Sets the group's alpha to `from` now and fades it to `to`.
Tween TweenGroupAlpha(Ref<CanvasGroup> group, float from, float to, float seconds);
/// Changes the image's colour from its value when the tween starts to `to`.
Tween TweenImageColor(Ref<Image> image, Color to, float seconds);
/// Sets the image's colour to `from` now and changes it to `to`.
Tween TweenImageColor(Ref<Image> image, Color from, Color to, float seconds);
/// Fades the image's alpha alone from its value when the tween starts to `to`.
Tween TweenImageAlpha(Ref<Image> image, float to, float seconds);
/// Sets the image's alpha alone to `from` now and fades it to `to`.
Tween TweenImageAlpha(Ref<Image> image, float from, float to, float seconds);

} // namespace engine::ui
