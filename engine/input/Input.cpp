/*
 * Gathers raw pointer and key events in a queue and turns them into the state that one frame sees.
 * The Queue functions only append; BeginFrame clears the previous frame's edges, replays the queue
 * in order and empties it, and the Get functions read the result. Install places the state in a
 * service slot and hooks BeginFrame into the engine's Input phase, so events queued after that
 * step show up in the next frame. Without an installed state, all functions work on an idle object
 * that is wiped at each access.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Service.h"

#include <array>
#include <memory>
#include <vector>

namespace engine
{
namespace
{
// Pointer events carry only a position and key events only a key; the other field keeps its
// default and is not read.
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

/// One engine's input: installed into it by Input::Install and gone with it.
struct InputState
{
    std::vector<RawEvent> queue;
    // held lasts until a release or a reset, while down and up are edges that BeginFrame clears.
    bool held = false, down = false, up = false;
    Vector2 position{0, 0};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyHeld{}, keyDown{};
};

/// The running engine's input; without one, nothing is held and queued events are dropped.
InputState& State()
{
    if (InputState* state = ServiceSlot<InputState>::Find())
    {
        return *state;
    }
    static InputState idle;
    // Wiping the shared object on each access discards whatever the previous caller wrote to it,
    // such as a queued event.
    idle = InputState{};
    return idle;
}

/// Owns the input state for the engine it is installed into.
struct InputInstallation
{
    InputState state;
    // The slot is claimed with the address of this member, so the object has to stay where it is
    // until the destructor releases the same address.
    InputInstallation() { ServiceSlot<InputState>::Claim(&state); }
    ~InputInstallation() { ServiceSlot<InputState>::Release(&state); }
    InputInstallation(const InputInstallation&) = delete;
    InputInstallation& operator=(const InputInstallation&) = delete;
};

std::size_t KeyIndex(Key key) { return static_cast<std::size_t>(key); }
} // namespace

bool Input::GetPointerDown() { return State().down; }
bool Input::GetPointer() { return State().held; }
bool Input::GetPointerUp() { return State().up; }
Vector2 Input::PointerPosition() { return State().position; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().down; }
bool Input::GetMouseButton(int button) { return button == 0 && State().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().up; }
// The range test must come before the lookup, since Key::Count itself would index one past the end
// of the array.
bool Input::GetKeyDown(Key key) { return key < Key::Count && State().keyDown[KeyIndex(key)]; }
bool Input::GetKey(Key key) { return key < Key::Count && State().keyHeld[KeyIndex(key)]; }

void Input::QueuePointerDown(Vector2 position) { State().queue.push_back({RawEvent::Kind::PointerDown, position}); }
void Input::QueuePointerMove(Vector2 position) { State().queue.push_back({RawEvent::Kind::PointerMove, position}); }
void Input::QueuePointerUp(Vector2 position) { State().queue.push_back({RawEvent::Kind::PointerUp, position}); }
void Input::QueueKeyDown(Key key) { State().queue.push_back({RawEvent::Kind::KeyDown, {}, key}); }
void Input::QueueKeyUp(Key key) { State().queue.push_back({RawEvent::Kind::KeyUp, {}, key}); }

void Input::BeginFrame()
{
    InputState& input = State();
    // Edges are cleared before the replay, so they describe this frame's events alone; held states
    // carry over.
    input.down = input.up = false;
    input.keyDown.fill(false);
    for (const RawEvent& e : input.queue)
    {
        switch (e.kind)
        {
        case RawEvent::Kind::PointerDown:
            // A press while already held only moves the pointer. A press and a release in one
            // queue leave down and up both true and held false.
            if (!input.held)
            {
                input.down = true;
                input.held = true;
            }
            input.position = e.position;
            break;
        case RawEvent::Kind::PointerMove: input.position = e.position; break;
        case RawEvent::Kind::PointerUp:
            // A release without a press before it makes no up edge, but still updates the
            // position.
            if (input.held)
            {
                input.up = true;
                input.held = false;
            }
            input.position = e.position;
            break;
        case RawEvent::Kind::KeyDown:
            if (e.key < Key::Count)
            {
                // Repeated key-down events for a held key make no new edge; only the change from
                // released to held does.
                if (!input.keyHeld[KeyIndex(e.key)])
                {
                    input.keyDown[KeyIndex(e.key)] = true;
                }
                input.keyHeld[KeyIndex(e.key)] = true;
            }
            break;
        case RawEvent::Kind::KeyUp:
            if (e.key < Key::Count)
            {
                input.keyHeld[KeyIndex(e.key)] = false;
            }
            break;
        }
    }
    // Without this the same events would be applied again in the next frame.
    input.queue.clear();
}

void Input::Reset() { State() = InputState{}; }

int Input::Install(Engine& engine)
{
    // A slot that is already filled keeps its state object; the Reset below then empties it.
    if (ServiceSlot<InputState>::Find() == nullptr)
    {
        engine.Install(std::make_unique<InputInstallation>());
    }
    Reset();
    return engine.AddHook(FramePhase::Input, [] { BeginFrame(); });
}

} // namespace engine
