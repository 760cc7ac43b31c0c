// The small builders every interface pool item is made of: the item root (tag, pool settings,
// canvas and group), rectangles, rounded panels, labels, icons and buttons with press feedback and
// the click sound, the dimmed full-screen frame of a pop-up, and the colours they share. They only
// build objects; what a widget does is wired by the caller.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

class UIAnimator;

namespace PrefabParts
{
/// Dark navy of pop-up panels and dark labels.
inline const engine::Color kPanel{0.13f, 0.15f, 0.22f, 1.0f};
/// Warm yellow of the pop-ups' buttons.
inline const engine::Color kAccent{0.98f, 0.73f, 0.18f, 1.0f};
/// Translucent black behind a pop-up.
inline const engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};

/// The item root: tag "UI", pool settings, its own canvas (drawn in `sortingOrder`) and group.
void MakeRoot(engine::GameObject& root, int sortingOrder, int minCount);
/// A child rectangle centred at `pos` (canvas units from the parent's centre) of `size`.
engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vector2 pos, engine::Vector2 size);
/// A rounded plain-colour picture on `go`; `blocks`: it takes touches (keeps them from the game).
engine::ui::Image* Panel(engine::GameObject& go, engine::Color color, float radius, bool blocks);
/// A centred label child.
engine::ui::Text* Label(engine::GameObject& parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                        float fontSize, std::string text = {});
/// A picture of the drawn icon `name` (white on transparent, times `tint`), `size` units square;
/// drawn at its size, and hidden (never a white box) when there is no such icon.
engine::ui::Image* IconImage(engine::GameObject& parent, const char* name, engine::Vector2 pos, float size,
                             engine::Color tint = engine::Color::White());
/// Makes `go` a button: raycast picture `image` tinted while pressed, shrink-on-press feedback and
/// the click sound; `onClick` runs on each click.
engine::ui::Button* MakePressable(engine::GameObject& go, engine::ui::Image* image, std::function<void()> onClick);
/// Makes `graphic` the picture `button` darkens while pressed (a pale icon over a dark disc, say).
void TintOnPress(engine::ui::Button& button, engine::ui::Image* graphic);
/// Makes `go` a tap area (a full-screen "tap to close" backdrop): the click sound and `onClick`,
/// and no press feedback, which would shrink the whole layer out from under the finger.
engine::ui::Button* MakeTapArea(engine::GameObject& go, engine::ui::Image* image, std::function<void()> onClick);
/// A rounded 320×120 button in the accent colour with a dark label.
engine::ui::Button* MakeButton(engine::GameObject& parent, const char* name, const char* label, engine::Vector2 pos,
                               std::function<void()> onClick);
/// The menus' opening animation on `root`: scaled up from small with a slight overshoot.
UIAnimator& PopAnimator(engine::GameObject& root);
/// Full-screen dimmed background that keeps touches from the game, and the moving container.
engine::GameObject& ScreenFrame(engine::GameObject& root, UIAnimator& animator, engine::Vector2 containerSize);

/// A call of `method` on `component` that does nothing once the component is gone.
template <class T> std::function<void()> On(T* component, void (T::*method)())
{
    engine::Ref<T> ref(component);
    return [ref, method]
    {
        if (ref)
        {
            (ref.Get()->*method)();
        }
    };
}
} // namespace PrefabParts
