/*
 * Runs coroutines as slots in a pool and decides when each one continues. Start gives a routine a
 * slot and runs it until it awaits something; the awaitable then parks the slot in a list for its
 * kind of wait. ResumeFramePhase and ResumeEndOfFrame go through those lists and resume what is
 * due. A finished or stopped routine gives up its slot at once, but its coroutine frame is
 * destroyed only when no resume is on the stack. Resumed code can start or stop other routines, so
 * slots are looked up again by index after it runs.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

#include <cassert>
#include <exception>

namespace engine
{
namespace
{
}

// --- Routine and its awaitables -------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
        {
            m_handle.destroy();
        }
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
    {
        m_handle.destroy(); // never started
    }
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept
{
    // The returned coroutine runs next: the waiting parent, or a no-op that hands control back to
    // Resume.
    return RoutineScheduler::Current().Finish(h.promise().slot);
}

void Routine::promise_type::unhandled_exception() { RoutineScheduler::Current().Fail(slot); }

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent)
{
    // Reached only with a real child. For an empty Routine await_ready is true, and the parent
    // goes on without suspending.
    return RoutineScheduler::Current().StartChild(child, parent.promise().slot);
}

void NextFrame::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Current().Park(h.promise().slot, RoutineScheduler::WaitKind::NextFrame);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Current().Park(h.promise().slot, RoutineScheduler::WaitKind::GameTime, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Current().Park(h.promise().slot, RoutineScheduler::WaitKind::RealTime, seconds);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Current().Park(h.promise().slot, RoutineScheduler::WaitKind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Current().Park(h.promise().slot, RoutineScheduler::WaitKind::Until, 0.0, condition);
}
void WaitWhile::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Current().Park(h.promise().slot, RoutineScheduler::WaitKind::While, 0.0, condition);
}

RoutineState RoutineHandle::State() const
{
    // Find is used here rather than Current, so the missing scheduler can be answered with
    // Expired.
    RoutineScheduler* scheduler = ServiceSlot<RoutineScheduler>::Find();
    return scheduler ? scheduler->StateOf(*this) : RoutineState::Expired;
}

// --- Scheduler ------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    // Slot 0 stands for none, in handles as well as in the parent and child links, so slots in use
    // start at 1.
    for (std::uint32_t i = 1; i < m_slots.SlotCount(); ++i)
    {
        if (m_slots[i].handle)
        {
            m_slots[i].handle.destroy();
            m_slots[i].handle = nullptr;
        }
    }
    DestroyFinished();
}

RoutineScheduler& RoutineScheduler::Current()
{
    return ServiceSlot<RoutineScheduler>::Current("no engine is running", [] { return new RoutineScheduler(); });
}

// Binds a coroutine to a slot and raises the owner's routine count, which Release lowers again. It
// may grow the slot storage, so references to slots taken before the call must not be used after
// it.
std::uint32_t RoutineScheduler::Allocate(Routine::Handle h, Component* owner)
{
    const std::uint32_t index = m_slots.Acquire().index;
    Slot& s = m_slots[index];
    s.handle = h;
    s.owner = owner;
    s.state = RoutineState::Running;
    // The awaitables see only the coroutine handle and find their slot through this promise field.
    h.promise().slot = index;
    if (owner)
    {
        owner->m_routineCount++;
    }
    return index;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner)
{
    Routine::Handle h = routine.Release();
    if (!h)
    {
        return {};
    }
    std::uint32_t slot = Allocate(h, owner);
    // Built before Resume, because the routine may run to its end in there and release the slot.
    RoutineHandle handle{slot, m_slots.HandleOf(slot).generation};
    Resume(slot);
    return handle;
}

// Continues a parked or new routine on the caller's stack. Calls nest when the routine starts
// another one, and m_resumeDepth counts the levels.
void RoutineScheduler::Resume(std::uint32_t slot)
{
    Slot& s = m_slots[slot];
    if (s.stopRequested)
    {
        StopSlot(slot);
        return;
    }
    s.wait = WaitKind::None;
    s.executing = true;
    Routine::Handle h = s.handle;
    ++m_resumeDepth;
    h.resume(); // runs until this routine (or a child it transferred to) waits or ends
    --m_resumeDepth;
    // The slot vector may have grown while the routine ran: index again.
    if (m_slots[slot].handle == h)
    {
        m_slots[slot].executing = false;
        if (m_slots[slot].stopRequested && m_slots[slot].state == RoutineState::Running)
        {
            StopSlot(slot);
        }
    }
    if (m_resumeDepth == 0)
    {
        // Only the outermost resume destroys frames; at a deeper level, one of them could still be
        // running.
        DestroyFinished();
    }
}

// Records why a slot is suspended and when it may go on. The entry keeps the slot's generation, so
// it goes stale once another routine takes the slot, and the current frame number, so the frame
// phase can hold it back until a later frame.
void RoutineScheduler::Park(std::uint32_t slot, WaitKind kind, double seconds, std::function<bool()> condition)
{
    Slot& s = m_slots[slot];
    s.executing = false;
    s.wait = kind;
    const std::uint64_t frame = Time::FrameCount();
    const std::uint32_t generation = m_slots.HandleOf(slot).generation;
    switch (kind)
    {
    case WaitKind::NextFrame: m_nextFrame.push_back({slot, generation, frame, 0.0}); break;
    // The wake time is absolute: a wait of 0.5 seconds begun at game time 2.0 is due at 2.5.
    case WaitKind::GameTime: m_gameTimed.push_back({slot, generation, frame, Time::GameTime() + seconds}); break;
    case WaitKind::RealTime:
        m_realTimed.push_back({slot, generation, frame, Time::RealtimeSinceStartup() + seconds});
        break;
    case WaitKind::EndOfFrame: m_endOfFrame.push_back({slot, generation, frame, 0.0}); break;
    case WaitKind::Until:
    case WaitKind::While:
        // The last value is the result that ends the wait: true for Until, false for While. One
        // comparison then serves both.
        m_conditions.push_back({slot, generation, frame, std::move(condition), kind == WaitKind::Until});
        break;
    default: break;
    }
}

// Links a child to the parent that awaits it. The parent is in no waiter list meanwhile; only the
// child's Finish makes it continue.
std::coroutine_handle<> RoutineScheduler::StartChild(Routine::Handle child, std::uint32_t parentSlot)
{
    Slot& parent = m_slots[parentSlot];
    parent.executing = false;
    parent.wait = WaitKind::Child;
    // Copied out because Allocate may move the slots and leave the parent reference dangling. The
    // links below index again for the same reason.
    Component* owner = parent.owner;
    std::uint32_t childSlot = Allocate(child, owner);
    m_slots[parentSlot].child = childSlot;
    m_slots[childSlot].parent = parentSlot;
    m_slots[childSlot].executing = true;
    return child; // symmetric transfer: the child runs now, on this stack
}

// Called from the final suspend point, for a normal end as well as after an exception. A parent
// continues in both cases: the child's failure is logged and kept in its state, not thrown into
// the parent.
std::coroutine_handle<> RoutineScheduler::Finish(std::uint32_t slot)
{
    Slot& s = m_slots[slot];
    // Read before Release gives the slot back to the pool.
    std::uint32_t parent = s.parent;
    Release(slot, s.failed ? RoutineState::Failed : RoutineState::Succeeded);
    if (parent != 0 && m_slots[parent].state == RoutineState::Running && m_slots[parent].wait == WaitKind::Child)
    {
        Slot& p = m_slots[parent];
        p.child = 0;
        if (!p.stopRequested)
        {
            p.wait = WaitKind::None;
            p.executing = true;
            return p.handle; // the parent goes on in the same frame
        }
    }
    return std::noop_coroutine();
}

// Called while the exception is being handled, so the bare throw below raises it again to get at
// its message. The flag set here makes Finish record Failed instead of Succeeded.
void RoutineScheduler::Fail(std::uint32_t slot)
{
    m_slots[slot].failed = true;
    std::string what = "unknown exception";
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    Log::Error("Routine ended by an exception: " + what);
}

// Ends a slot's use but leaves its frame alive in m_toDestroy. Finish calls this while the frame
// is still in its final suspend, where destroying it would pull it away from under the running
// code.
void RoutineScheduler::Release(std::uint32_t slot, RoutineState finalState)
{
    Slot& s = m_slots[slot];
    if (s.handle)
    {
        m_toDestroy.push_back(s.handle); // never destroy a frame that may be on the stack
    }
    if (s.owner)
    {
        s.owner->m_routineCount--;
    }
    s.handle = nullptr;
    s.owner = nullptr;
    s.state = finalState;
    s.wait = WaitKind::None;
    s.executing = false;
    m_slots.Release(slot); // its handles now read the final state, until the slot is reused
}

// Stops a routine together with the chain it belongs to. If A awaits B and B awaits C, stopping B
// releases B, then C, then A.
void RoutineScheduler::StopSlot(std::uint32_t slot)
{
    Slot& s = m_slots[slot];
    if (s.state != RoutineState::Running)
    {
        return;
    }
    if (s.executing)
    {
        s.stopRequested = true; // it ends at its next wait
        return;
    }
    std::uint32_t child = s.child;
    std::uint32_t parent = s.parent;
    // Released before the recursion, so a call that comes back to this slot finds it no longer
    // Running and returns.
    Release(slot, RoutineState::Stopped);
    if (child != 0)
    {
        // Cuts the link first, so that stopping the child does not climb back up to this slot.
        m_slots[child].parent = 0;
        StopSlot(child);
    }
    if (parent != 0 && m_slots[parent].state == RoutineState::Running && m_slots[parent].child == slot)
    {
        // A parent waiting for a stopped child would wait forever: it stops too.
        m_slots[parent].child = 0;
        StopSlot(parent);
    }
    if (m_resumeDepth == 0)
    {
        DestroyFinished();
    }
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    // A handle whose slot has passed to another routine is ignored, so it cannot stop the wrong
    // one.
    if (m_slots.IsCurrent({handle.index, handle.generation}))
    {
        StopSlot(handle.index);
    }
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner)
{
    if (owner == nullptr || owner->m_routineCount == 0)
    {
        return;
    }
    // The owner's count ends the scan early once nothing is left. A routine that is executing only
    // receives a stop request and still counts, so the loop must also end at the last slot.
    for (std::uint32_t i = 1; i < m_slots.SlotCount() && owner->m_routineCount > 0; ++i)
    {
        if (m_slots[i].owner == owner && m_slots[i].state == RoutineState::Running)
        {
            // Children are stopped with their parent; stop the top of each chain.
            std::uint32_t top = i;
            while (m_slots[top].parent != 0)
            {
                top = m_slots[top].parent;
            }
            StopSlot(top);
            if (m_slots[i].state == RoutineState::Running)
            {
                StopSlot(i);
            }
        }
    }
}

RoutineState RoutineScheduler::StateOf(RoutineHandle handle) const
{
    const SlotPool<Slot>::Handle h{handle.index, handle.generation};
    // A released slot keeps its final state until it is taken again, so a handle can still tell
    // Succeeded from Stopped or Failed after the end.
    if (m_slots.IsCurrent(h) || m_slots.IsLastReleased(h))
    {
        return m_slots[handle.index].state;
    }
    return RoutineState::Expired; // null, or the slot has been taken again
}

bool RoutineScheduler::IsWaiting(const Waiter& w) const
{
    // A slot is live exactly while its routine runs: the state stands for the pool's live flag.
    return m_slots.HandleOf(w.slot).generation == w.generation && m_slots[w.slot].state == RoutineState::Running;
}

void RoutineScheduler::DestroyFinished()
{
    while (!m_toDestroy.empty())
    {
        Routine::Handle h = m_toDestroy.back();
        // Removed before it is destroyed: destructors can stop routines and re-enter this method,
        // which would otherwise destroy the same frame twice.
        m_toDestroy.pop_back();
        h.destroy(); // may run destructors that stop other routines; the loop picks them up
    }
}

// Resumes due routines in a fixed order: next-frame waits, game time, real time, then conditions.
// Stale entries are dropped as they are met, and those not yet due go back on their list.
void RoutineScheduler::ResumeFramePhase(std::uint64_t frame, double gameTime, double realTime)
{
    m_frame = frame;
    m_gameTime = gameTime;
    m_realTime = realTime;

    // Next-frame waits: everything parked in an earlier frame.
    m_scratch.clear();
    // The live list is empty after the swap, so routines that wait again append there and not to
    // the vector being iterated.
    m_scratch.swap(m_nextFrame);
    for (const Waiter& w : m_scratch)
    {
        if (!IsWaiting(w))
        {
            continue;
        }
        // A wait parked in frame 10 is passed over in frame 10 and resumes in frame 11, even if it
        // was parked moments before this phase.
        if (w.parkedFrame < frame)
        {
            Resume(w.slot);
        }
        else
        {
            m_nextFrame.push_back(w);
        }
    }

    // Shares m_scratch with the loop above, which is finished with it by now. The two calls below
    // run one after the other for the same reason.
    auto resumeTimed = [&](std::vector<Waiter>& list, double now)
    {
        m_scratch.clear();
        m_scratch.swap(list);
        for (const Waiter& w : m_scratch)
        {
            if (!IsWaiting(w))
            {
                continue;
            }
            // A wait due at 2.5 stays parked at time 2.48 and resumes at 2.51. A wait of zero
            // seconds still takes until the next frame.
            if (w.parkedFrame < frame && now >= w.wakeTime)
            {
                Resume(w.slot);
            }
            else
            {
                list.push_back(w);
            }
        }
    };
    resumeTimed(m_gameTimed, gameTime);
    resumeTimed(m_realTimed, realTime);

    m_condScratch.clear();
    m_condScratch.swap(m_conditions);
    for (CondWaiter& w : m_condScratch)
    {
        if (m_slots.HandleOf(w.slot).generation != w.generation || m_slots[w.slot].state != RoutineState::Running)
        {
            continue;
        }
        // The frame test comes first, so a condition is not evaluated in the frame it was parked
        // in.
        if (w.parkedFrame < frame && w.condition() == w.resumeWhen)
        {
            Resume(w.slot);
        }
        else
        {
            m_conditions.push_back(std::move(w));
        }
    }
}

// Has no frame test, unlike ResumeFramePhase, so a wait parked earlier in this frame resumes now.
// One parked while this loop runs lands in the emptied list and is left for the next call, so a
// routine that keeps waiting for the end of the frame cannot loop here forever.
void RoutineScheduler::ResumeEndOfFrame()
{
    m_scratch.clear();
    m_scratch.swap(m_endOfFrame);
    for (const Waiter& w : m_scratch)
    {
        if (IsWaiting(w))
        {
            Resume(w.slot);
        }
    }
}

} // namespace engine
