// Static state that belongs to one run of the engine. Game code keeps class-wide state in statics
// (singleton flags, pending lists, class-wide events); a RunStatic<T> gives each Engine a fresh T,
// and the engine resets it when it is destroyed (after its objects and services, newest first), so
// nothing outlives its run and a second engine in one process never sees the first one's leftovers.
#pragma once

#include <cstdint>
#include <utility>

namespace engine
{

/// Number of the current engine run; increases each time an Engine is created.
std::uint64_t CurrentRun();

namespace detail
{
/// Has the running engine call `reset(value)` when it is destroyed (nothing when none runs).
void ResetWhenRunEnds(void* value, void (*reset)(void*));
} // namespace detail

template <class T> class RunStatic
{
public:
    RunStatic() = default;
    /// The value for the current run, default-constructed at the first access of each run.
    T& Get()
    {
        if (m_run != CurrentRun())
        {
            m_value = T{};
            m_run = CurrentRun();
            detail::ResetWhenRunEnds(this, [](void* self) { static_cast<RunStatic*>(self)->m_value = T{}; });
        }
        return m_value;
    }
    T* operator->() { return &Get(); }
    T& operator*() { return Get(); }

private:
    T m_value{};
    std::uint64_t m_run = 0;
};

} // namespace engine
