// Static state that belongs to one run of the engine. Game code keeps class-wide state in statics
// (singleton flags, pending lists, class-wide events); a RunStatic<T> gives each Engine a fresh T,
// so a second engine in the same process (the test suite) never sees the first one's leftovers.
#pragma once

#include <cstdint>
#include <utility>

namespace engine
{

/// Number of the current engine run; increases each time an Engine is created.
std::uint64_t CurrentRun();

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
