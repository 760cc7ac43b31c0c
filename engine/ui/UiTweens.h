// Tweens of interface state: a widget's anchored position, a group's alpha, an image's colour. They
// sit beside the tweening service's transform tweens; a tween whose widget is gone does nothing.
// They set no target: callers tie a tween to the object whose tweens they cancel.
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
/// Fades the group's alpha from its value when the tween starts to `to`.
Tween TweenGroupAlpha(Ref<CanvasGroup> group, float to, float seconds);
/// Changes the image's colour from its value when the tween starts to `to`.
Tween TweenImageColor(Ref<Image> image, Color to, float seconds);

} // namespace engine::ui
