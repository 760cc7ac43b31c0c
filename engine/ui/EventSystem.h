// Routes the one pointer to the interface: each frame, right after the Input phase reads the
// pointer, it finds the topmost widget under it (canvases by sorting order, then hierarchy order,
// later siblings on top) and sends down, up, click, enter, exit and drag events. A touch that
// starts on a widget is consumed for its whole length: the game's input must check
// IsTouchConsumed() (or IsPointerOverWidget()) and ignore it. Never draws, never moves widgets.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Engine;
class GameObject;
} // namespace engine

namespace engine::ui
{

class EventSystem
{
public:
    /// Pointer travel, in pixels, after which a held press becomes a drag.
    static constexpr float kDragThresholdPixels = 10.0f;

    /// Adds the routing step to `engine`'s Input phase (after the pointer is read). Call once,
    /// after Input::Install; widgets call EnsureInstalled() when they wake, so tests may skip it.
    static void Install(Engine& engine);
    /// Installs on the running engine unless already installed for this run.
    static void EnsureInstalled();

    /// True when a widget that takes touches lies under the pointer now.
    static bool IsPointerOverWidget();
    /// True from the frame a touch went down on a widget until the frame it is released: the game
    /// must not treat that touch as its own.
    static bool IsTouchConsumed();
    /// The topmost widget under the screen point (pixels), or null.
    static GameObject* Raycast(const Vector2& screenPosition);
    /// The widget last pressed (it keeps keyboard and text input), or null.
    static GameObject* Selected();
    /// Makes `object` (or none) the selected widget.
    static void SetSelected(GameObject* object);
    /// Queues typed text (UTF-8) for the selected widget; the window's text events come here.
    static void QueueTextInput(std::string text);

    /// One routing step (the hook calls it; public for tests that step by hand).
    static void Process();
};

} // namespace engine::ui
