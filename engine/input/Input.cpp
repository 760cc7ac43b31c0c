#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <array>
#include <vector>

namespace engine
{
namespace
{
struct RawEvent
{
    enum class Kind
    {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp
    } kind;
    Vector2 position{0, 0};
    Key key = Key::Escape;
};

struct InputState
{
    std::vector<RawEvent> queue;
    bool held = false, down = false, up = false;
    Vector2 position{0, 0};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyHeld{}, keyDown{};
};
InputState g_input;

std::size_t KeyIndex(Key key) { return static_cast<std::size_t>(key); }
} // namespace

bool Input::GetPointerDown() { return g_input.down; }
bool Input::GetPointer() { return g_input.held; }
bool Input::GetPointerUp() { return g_input.up; }
Vector2 Input::PointerPosition() { return g_input.position; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && g_input.down; }
bool Input::GetMouseButton(int button) { return button == 0 && g_input.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && g_input.up; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && g_input.keyDown[KeyIndex(key)]; }
bool Input::GetKey(Key key) { return key < Key::Count && g_input.keyHeld[KeyIndex(key)]; }

void Input::QueuePointerDown(Vector2 position) { g_input.queue.push_back({RawEvent::Kind::PointerDown, position}); }
void Input::QueuePointerMove(Vector2 position) { g_input.queue.push_back({RawEvent::Kind::PointerMove, position}); }
void Input::QueuePointerUp(Vector2 position) { g_input.queue.push_back({RawEvent::Kind::PointerUp, position}); }
void Input::QueueKeyDown(Key key) { g_input.queue.push_back({RawEvent::Kind::KeyDown, {}, key}); }
void Input::QueueKeyUp(Key key) { g_input.queue.push_back({RawEvent::Kind::KeyUp, {}, key}); }

void Input::BeginFrame()
{
    g_input.down = g_input.up = false;
    g_input.keyDown.fill(false);
    for (const RawEvent& e : g_input.queue)
    {
        switch (e.kind)
        {
        case RawEvent::Kind::PointerDown:
            if (!g_input.held)
            {
                g_input.down = true;
                g_input.held = true;
            }
            g_input.position = e.position;
            break;
        case RawEvent::Kind::PointerMove: g_input.position = e.position; break;
        case RawEvent::Kind::PointerUp:
            if (g_input.held)
            {
                g_input.up = true;
                g_input.held = false;
            }
            g_input.position = e.position;
            break;
        case RawEvent::Kind::KeyDown:
            if (e.key < Key::Count)
            {
                if (!g_input.keyHeld[KeyIndex(e.key)])
                {
                    g_input.keyDown[KeyIndex(e.key)] = true;
                }
                g_input.keyHeld[KeyIndex(e.key)] = true;
            }
            break;
        case RawEvent::Kind::KeyUp:
            if (e.key < Key::Count)
            {
                g_input.keyHeld[KeyIndex(e.key)] = false;
            }
            break;
        }
    }
    g_input.queue.clear();
}

void Input::Reset() { g_input = InputState{}; }

int Input::Install(Engine& engine)
{
    Reset();
    return engine.AddHook(FramePhase::Input, [] { BeginFrame(); });
}

} // namespace engine
