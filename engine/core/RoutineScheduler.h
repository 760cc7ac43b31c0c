// The scheduler owns every running routine's frame and resumes each one in its frame phase:
// ResumeFramePhase() after Update (next-frame, timed and conditional waits), ResumeEndOfFrame()
// after rendering. It belongs to the Engine; components reach it through StartRoutine.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/SlotPool.h"

#include <vector>

namespace engine
{

class RoutineScheduler
{
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// The scheduler of the running engine.
    static RoutineScheduler& Current();

    /// Starts `routine` owned by `owner` (may be null for engine-owned routines) and runs it to its first wait.
    RoutineHandle Start(Routine routine, Component* owner);
    /// Stops a routine; no effect if it has ended. A routine may stop itself: it ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Stops every routine owned by `owner`.
    void StopAllOwnedBy(const Component* owner);
    /// Resumes routines waiting for the next frame, for time or for a condition.
    void ResumeFramePhase(std::uint64_t frame, double gameTime, double realTime);
    /// Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    /// Number of routines that have not ended.
    std::size_t RunningCount() const { return m_slots.LiveCount(); }
    /// State of the routine a handle names.
    RoutineState StateOf(RoutineHandle handle) const;

    // Used by the awaitables.
    enum class WaitKind : std::uint8_t
    {
        None,
        NextFrame,
        GameTime,
        RealTime,
        EndOfFrame,
        Until,
        While,
        Child
    };
    void Park(std::uint32_t slot, WaitKind kind, double seconds = 0.0, std::function<bool()> condition = {});
    std::coroutine_handle<> StartChild(Routine::Handle child, std::uint32_t parentSlot);
    std::coroutine_handle<> Finish(std::uint32_t slot);
    void Fail(std::uint32_t slot);

private:
    struct Slot
    {
        Routine::Handle handle = nullptr;
        Component* owner = nullptr;
        std::uint32_t parent = 0; ///< slot of the routine awaiting this one, 0 if none
        std::uint32_t child = 0;  ///< slot of the routine this one awaits, 0 if none
        RoutineState state = RoutineState::Expired;
        WaitKind wait = WaitKind::None;
        bool executing = false;
        bool stopRequested = false;
        bool failed = false;
    };
    struct Waiter
    {
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint64_t parkedFrame;
        double wakeTime;
    };
    struct CondWaiter
    {
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint64_t parkedFrame;
        std::function<bool()> condition;
        bool resumeWhen;
    };

    std::uint32_t Allocate(Routine::Handle h, Component* owner);
    void Resume(std::uint32_t slot);
    void StopSlot(std::uint32_t slot);
    void Release(std::uint32_t slot, RoutineState finalState);
    void DestroyFinished();
    bool IsWaiting(const Waiter& w) const;

    SlotPool<Slot> m_slots; ///< a slot is live while its routine runs; it keeps the final state until reused
    std::vector<Waiter> m_nextFrame, m_gameTimed, m_realTimed, m_endOfFrame, m_scratch;
    std::vector<CondWaiter> m_conditions, m_condScratch;
    std::vector<Routine::Handle> m_toDestroy;
    std::uint64_t m_frame = 0;
    double m_gameTime = 0.0, m_realTime = 0.0;
    int m_resumeDepth = 0;
};

} // namespace engine
