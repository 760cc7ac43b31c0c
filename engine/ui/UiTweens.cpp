/*
 * Builds each tween from a pair of small functions that read and write one property, and hands
 * them to TweenService::To. The forms without a start value pass a live reader; the "from" forms
 * go through FromTo, which writes the value at once and passes a reader that returns it. The
 * functions capture the Ref by value and test it on each call, so a widget may go away while its
 * tween is still running.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace engine::ui
{

namespace
{
// Each property once: how it is read (a fallback when the widget is gone) and written (nothing
// when it is gone). The "from" forms set the value at once and start from it.

Vector2 AnchoredOf(const Ref<RectTransform>& rect) { return rect ? rect->anchoredPosition : Vector2{}; }
void SetAnchored(const Ref<RectTransform>& rect, Vector2 p)
{
    if (rect)
    {
        rect->anchoredPosition = p;
    }
}

float AxisOf(const Ref<RectTransform>& rect, int axis)
{
    // Axis 0 is x and any other value is y, the same choice as in SetAxis.
    return rect ? (axis == 0 ? rect->anchoredPosition.x : rect->anchoredPosition.y) : 0.0f;
}
void SetAxis(const Ref<RectTransform>& rect, int axis, float v)
{
    if (rect)
    {
        (axis == 0 ? rect->anchoredPosition.x : rect->anchoredPosition.y) = v;
    }
}

float AlphaOf(const Ref<CanvasGroup>& group) { return group ? group->GetAlpha() : 0.0f; }
void SetAlpha(const Ref<CanvasGroup>& group, float a)
{
    if (group)
    {
        group->SetAlpha(a);
    }
}

Color ColorOf(const Ref<Image>& image) { return image ? image->color : Color{}; }
void SetColor(const Ref<Image>& image, Color c)
{
    if (image)
    {
        image->color = c;
    }
}

float ImageAlphaOf(const Ref<Image>& image) { return image ? image->color.a : 0.0f; }
void SetImageAlpha(const Ref<Image>& image, float a)
{
    if (image)
    {
        // Only alpha is written, so red, green and blue set elsewhere during the fade are kept.
        image->color.a = a;
    }
}

/// A tween that starts from `from` whenever it starts, after setting it now.
template <class T> Tween FromTo(std::function<void(T)> set, T from, T to, float seconds)
{
    set(from);
    // The reader returns the captured value, not the property's current one, so a change made
    // between this call and the start does not shift the starting point. The setter is moved away
    // here, so the immediate write has to come before.
    return TweenService::To([from] { return from; }, std::move(set), to, seconds);
}
} // namespace

Tween TweenAnchoredPosition(Ref<RectTransform> rect, Vector2 to, float seconds)
{
    // The value is not read here: the reader is passed on, so the start can be taken later than
    // this call.
    return TweenService::To([rect] { return AnchoredOf(rect); }, [rect](Vector2 p) { SetAnchored(rect, p); }, to,
                            seconds);
}

Tween TweenAnchoredPosition(Ref<RectTransform> rect, Vector2 from, Vector2 to, float seconds)
{
    // The type is spelled out because a lambda is not a std::function, and T could not be deduced
    // from it.
    return FromTo<Vector2>([rect](Vector2 p) { SetAnchored(rect, p); }, from, to, seconds);
}

Tween TweenAnchoredAxis(Ref<RectTransform> rect, int axis, float to, float seconds)
{
    // Only the chosen component is written, so tweens of x and y can run side by side on one
    // widget.
    return TweenService::To([rect, axis] { return AxisOf(rect, axis); },
                            [rect, axis](float v) { SetAxis(rect, axis, v); }, to, seconds);
}

Tween TweenAnchoredAxis(Ref<RectTransform> rect, int axis, float from, float to, float seconds)
{
    return FromTo<float>([rect, axis](float v) { SetAxis(rect, axis, v); }, from, to, seconds);
}

Tween TweenGroupAlpha(Ref<CanvasGroup> group, float to, float seconds)
{
    return TweenService::To([group] { return AlphaOf(group); }, [group](float a) { SetAlpha(group, a); }, to, seconds);
}

Tween TweenGroupAlpha(Ref<CanvasGroup> group, float from, float to, float seconds)
{
    return FromTo<float>([group](float a) { SetAlpha(group, a); }, from, to, seconds);
}

Tween TweenImageColor(Ref<Image> image, Color to, float seconds)
{
    // Writes all four channels, alpha included, so an alpha tween running on the same image would
    // compete with it.
    return TweenService::To([image] { return ColorOf(image); }, [image](Color c) { SetColor(image, c); }, to, seconds);
}

Tween TweenImageColor(Ref<Image> image, Color from, Color to, float seconds)
{
    return FromTo<Color>([image](Color c) { SetColor(image, c); }, from, to, seconds);
}

Tween TweenImageAlpha(Ref<Image> image, float to, float seconds)
{
    return TweenService::To([image] { return ImageAlphaOf(image); }, [image](float a) { SetImageAlpha(image, a); }, to,
                            seconds);
}

Tween TweenImageAlpha(Ref<Image> image, float from, float to, float seconds)
{
    // The immediate write touches alpha alone, leaving the image's current tint as it is.
    return FromTo<float>([image](float a) { SetImageAlpha(image, a); }, from, to, seconds);
}

} // namespace engine::ui
