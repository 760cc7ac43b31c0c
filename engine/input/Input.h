// The pointer (mouse button 0 or the first finger) and the keyboard, as seen by one frame.
// Backends (the SDL window) and tests queue raw events at any time; the Input phase of the next
// frame applies them in order, so "down this frame" and "up this frame" hold for exactly one frame
// and a press and release inside one frame are both seen. Screen positions are pixels with the
// origin at the bottom-left corner, y up.
#pragma once

#include "engine/core/Math.h"

namespace engine
{

class Engine;

/// Keys the game and the window use.
enum class Key
{
    Escape,
    Space,
    Return,
    Backspace,
    F11,
    F12,
    Left,
    Right,
    Up,
    Down,
    Count
};

namespace Input
{
/// True in the frame the pointer went down.
bool GetPointerDown();
/// True while the pointer is held.
bool GetPointer();
/// True in the frame the pointer went up.
bool GetPointerUp();
/// Where the pointer is (or was last), in screen pixels.
Vector2 PointerPosition();
/// Mouse-style queries: button 0 is the pointer; other buttons are never pressed.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
bool GetKeyDown(Key key);
bool GetKey(Key key);

/// Queue a pointer press at `position` (pixels, bottom-left origin).
void QueuePointerDown(Vector2 position);
/// Queue a pointer move.
void QueuePointerMove(Vector2 position);
/// Queue a pointer release at `position`.
void QueuePointerUp(Vector2 position);
void QueueKeyDown(Key key);
void QueueKeyUp(Key key);

/// Applies the queued events for a new frame (the Input phase).
void BeginFrame();
/// Forgets every queued event and held state.
void Reset();
/// Gives `engine` its input state (it goes with the engine) and adds the Input phase step;
/// returns the hook id. Without an installed input nothing is ever held and queued events drop.
int Install(Engine& engine);
} // namespace Input

} // namespace engine
