#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

Tween TweenAnchoredPosition(Ref<RectTransform> rect, Vector2 to, float seconds)
{
    return TweenService::To([rect] { return rect ? rect->anchoredPosition : Vector2{}; },
                            [rect](Vector2 p)
                            {
                                if (rect)
                                {
                                    rect->anchoredPosition = p;
                                }
                            },
                            to, seconds);
}

Tween TweenGroupAlpha(Ref<CanvasGroup> group, float to, float seconds)
{
    return TweenService::To([group] { return group ? group->GetAlpha() : 0.0f; },
                            [group](float a)
                            {
                                if (group)
                                {
                                    group->SetAlpha(a);
                                }
                            },
                            to, seconds);
}

Tween TweenImageColor(Ref<Image> image, Color to, float seconds)
{
    return TweenService::To([image] { return image ? image->color : Color{}; },
                            [image](Color c)
                            {
                                if (image)
                                {
                                    image->color = c;
                                }
                            },
                            to, seconds);
}

} // namespace engine::ui
