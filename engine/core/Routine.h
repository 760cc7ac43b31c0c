// Routines: C++20 coroutines that wait across frames, started on a component.
// A routine runs at once until its first wait; it is resumed by the scheduler in the frame phase
// its wait belongs to, never earlier than the next frame (except WaitForEndOfFrame, which resumes
// at the end of the current one). It stops when its component's object is deactivated or
// destroyed, or when stopped by its handle; stopping destroys its frame (locals are destroyed).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine
{

class Component;
class RoutineScheduler;

/// What became of a routine.
enum class RoutineState
{
    Running,   ///< started and not yet ended
    Succeeded, ///< ran to its end
    Stopped,   ///< stopped by its handle or by its object's deactivation or destruction
    Failed,    ///< ended by an exception (logged)
    Expired    ///< ended long ago; its slot has been reused, so the outcome is no longer known
};

/// Generational handle of a started routine; 0 is none.
struct RoutineHandle
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    /// State of the routine (Expired for a null handle).
    RoutineState State() const;
    /// True while the routine has not ended.
    bool IsRunning() const { return State() == RoutineState::Running; }
    /// True for a handle that was ever given out.
    bool IsValid() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// The return type of a routine function: `Routine Blink() { co_await NextFrame{}; }`.
class Routine
{
public:
    struct promise_type
    {
        std::uint32_t slot = 0; ///< scheduler slot, set when started
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle Release()
    {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

    /// Awaiting a routine runs it as a child, on the same component, and resumes when it ends.
    struct ChildAwaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return {Release()}; }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle = nullptr;
};

/// Resumes in the next frame's routine phase (after Update).
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game (scaled) time have passed, in the routine phase.
struct WaitForSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real (unscaled) time have passed, in the routine phase.
struct WaitForSecondsRealtime
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame (after LateUpdate and rendering).
struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase (from the next frame on) in which `condition` is true.
struct WaitUntil
{
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase (from the next frame on) in which `condition` is false.
struct WaitWhile
{
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
