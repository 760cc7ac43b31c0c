// Routines: when each kind of wait resumes, child routines, stopping (by deactivation,
// destruction, handle, or the routine itself) and what the handle reports.
#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using coretest::Host;
using coretest::JournalTest;
using coretest::Probe;
using ::testing::ElementsAre;

namespace
{

/// Sets a flag when destroyed: shows that a stopped routine's frame (and its locals) is gone.
struct Guard
{
    bool* destroyed;
    // A coroutine's locals are destroyed with its frame, at its end or while it is suspended. The
    // flag is reached by pointer and must therefore outlive the routine.
    ~Guard() { *destroyed = true; }
};

class Routines : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        m_object = GameObject::Create("Host");
        m_host = m_object->AddComponent<Host>();
    }
    /// Frame numbers at which something happened.
    std::vector<std::uint64_t> m_frames;
    GameObject* m_object = nullptr;
    Host* m_host = nullptr;
};

// Notes the frame number before each wait and once after the last, so it makes count + 1 entries.
// With a count of 2 and a start in frame 1 that is 1, 2, 3. The vector is held by reference and
// must live as long as the routine.
Routine RecordEachFrame(std::vector<std::uint64_t>& frames, int count)
{
    for (int i = 0; i < count; ++i)
    {
        frames.push_back(Time::FrameCount());
        co_await NextFrame{};
    }
    frames.push_back(Time::FrameCount());
}

TEST_F(Routines, ARoutineStartedInUpdateResumesNextFrameNeverTheSameFrame)
{
    Probe* probe = m_object->AddComponent<Probe>("p", journal);
    RoutineHandle handle;
    bool once = true; // runs in the first Update only
    probe->onUpdate = [&]
    {
        if (!std::exchange(once, false))
        {
            return;
        }
        handle = probe->StartRoutine(RecordEachFrame(m_frames, 2));
    };
    // The routine ends in frame 3. The two extra frames show that nothing resumes it after its
    // end.
    Step(5);
    // Started in frame 1 (runs at once to its first wait), then once per frame.
    EXPECT_THAT(m_frames, ElementsAre(1u, 2u, 3u));
    EXPECT_EQ(handle.State(), RoutineState::Succeeded);
}

TEST_F(Routines, WaitForSecondsCountsGameTimeUnderTheTimeScale)
{
    // At half speed 0.25 s of game time needs 0.5 s of real time, which is 30 frames of 1/60 s.
    // After 29 frames game time stands at about 0.242 s, just short of the wait.
    Time::SetTimeScale(0.5f);
    double resumedAt = -1;
    // Frame 0 is the time before the first Step, so a value of 0 means that the routine has not
    // resumed yet.
    std::uint64_t resumedFrame = 0;
    auto wait = [&]() -> Routine
    {
        co_await WaitForSeconds{0.25f};
        resumedAt = Time::GameTime();
        resumedFrame = Time::FrameCount();
    };
    m_host->StartRoutine(wait());
    Step(29);
    EXPECT_EQ(resumedFrame, 0u) << "0.25 s of game time at half speed takes 30 frames";
    // One frame more than needed: the recorded number must still be 30, the first frame at which
    // the time was reached.
    Step(2);
    EXPECT_EQ(resumedFrame, 30u);
    EXPECT_NEAR(resumedAt, 0.25, 1e-6);
}

TEST_F(Routines, WaitForSecondsRealtimeIgnoresTheTimeScale)
{
    // With game time stopped, only the real-time wait can end: 0.25 s at 60 frames a second is
    // frame 15. The other is followed for 60 frames and must still be running.
    Time::SetTimeScale(0.0f);
    std::uint64_t realFrame = 0, gameFrame = 0;
    auto real = [&]() -> Routine
    {
        co_await WaitForSecondsRealtime{0.25f};
        realFrame = Time::FrameCount();
    };
    auto game = [&]() -> Routine
    {
        co_await WaitForSeconds{0.25f};
        gameFrame = Time::FrameCount();
    };
    m_host->StartRoutine(real());
    RoutineHandle paused = m_host->StartRoutine(game());
    Step(60);
    EXPECT_EQ(realFrame, 15u);
    EXPECT_EQ(gameFrame, 0u) << "game time stands still at time scale 0";
    EXPECT_TRUE(paused.IsRunning());
}

TEST_F(Routines, WaitForEndOfFrameResumesAfterLateUpdateOfTheSameFrame)
{
    Probe* probe = m_object->AddComponent<Probe>("p", journal);
    // Gets Start out of the way, so that the measured frame holds only Update, LateUpdate and the
    // routine.
    Step();
    bool once = true; // runs in the first Update only
    probe->onUpdate = [&]
    {
        if (!std::exchange(once, false))
        {
            return;
        }
        // The journal is passed as a parameter because this lambda object is gone at the end of
        // the statement. Parameters are kept in the coroutine frame, while captures would be lost
        // with the closure.
        probe->StartRoutine(
            [](coretest::Journal& j) -> Routine
            {
                co_await WaitForEndOfFrame{};
                j.push_back("routine.EndOfFrame." + std::to_string(Time::FrameCount()));
            }(journal));
    };
    journal.clear();
    Step();
    // The routine began during Update of frame 2 and resumed with the frame number still at 2, so
    // the wait ended in the frame in which it started.
    EXPECT_THAT(journal, ElementsAre("p.Update", "p.LateUpdate", "routine.EndOfFrame.2"));
}

TEST_F(Routines, WaitUntilAndWaitWhileResumeInTheFirstFrameTheConditionAllows)
{
    bool open = true; // already true when the wait begins: still not the same frame
    std::uint64_t untilFrame = 0, whileFrame = 0;
    bool busy = true;
    // Named lambdas: a coroutine lambda's captures live in the closure, which must outlive it.
    auto until = [&]() -> Routine
    {
        co_await WaitUntil{[&] { return open; }};
        untilFrame = Time::FrameCount();
    };
    auto whileBusy = [&]() -> Routine
    {
        co_await WaitWhile{[&] { return busy; }};
        whileFrame = Time::FrameCount();
    };
    m_host->StartRoutine(until());
    m_host->StartRoutine(whileBusy());
    Step(3);
    EXPECT_EQ(untilFrame, 1u);
    EXPECT_EQ(whileFrame, 0u);
    // Changed after frame 3, so frame 4 is the first in which the condition is tested and lets the
    // routine go on.
    busy = false;
    Step();
    EXPECT_EQ(whileFrame, 4u);
}

TEST_F(Routines, AnAwaitedChildRunsToItsEndBeforeTheParentGoesOn)
{
    std::vector<std::string> trace;
    auto child = [&]() -> Routine
    {
        // StartRoutine runs the parent at once, which runs the child at once up to its first wait.
        // Both beginnings therefore fall in frame 0, before any Step.
        trace.push_back("child.begin." + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        co_await NextFrame{};
        trace.push_back("child.end." + std::to_string(Time::FrameCount()));
    };
    auto parent = [&]() -> Routine
    {
        trace.push_back("parent.begin");
        co_await child();
        trace.push_back("parent.after." + std::to_string(Time::FrameCount()));
        co_await Routine{}; // awaiting an empty routine goes straight on
        trace.push_back("parent.end");
    };
    RoutineHandle handle = m_host->StartRoutine(parent());
    // The awaited child counts as a running routine of its own, beside the parent that waits for
    // it.
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 2u);
    Step(4);
    // The child's two waits end in frames 1 and 2. The parent goes on in the same frame in which
    // the child ends, without losing a frame to the hand-over.
    EXPECT_THAT(trace, ElementsAre("parent.begin", "child.begin.0", "child.end.2", "parent.after.2", "parent.end"));
    EXPECT_EQ(handle.State(), RoutineState::Succeeded);
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0u);
}

TEST_F(Routines, DeactivationAndDestructionStopRoutinesAndDestroyTheirFrames)
{
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        GameObject* object = GameObject::Create("Owner");
        Host* host = object->AddComponent<Host>();
        bool frameGone = false, childGone = false;
        int resumes = 0;
        // The routines capture by reference, so the flags, the counter and the closures are
        // declared in the loop body, where they outlive the stop that each pass makes.
        auto child = [&]() -> Routine
        {
            Guard guard{&childGone};
            for (;;)
            {
                co_await NextFrame{};
            }
        };
        // Its guard and the child's are separate: they show that stopping the parent also destroys
        // the frame of the child it is waiting for.
        auto parent = [&]() -> Routine
        {
            Guard guard{&frameGone};
            co_await child();
        };
        auto count = [&]() -> Routine
        {
            for (;;)
            {
                co_await NextFrame{};
                ++resumes;
            }
        };
        RoutineHandle handle = host->StartRoutine(parent());
        RoutineHandle counter = host->StartRoutine(count());
        Step(2);
        EXPECT_EQ(resumes, 2);
        if (destroy)
        {
            Object::Destroy(object);
            Step(); // its routines still run this frame; they end with the object
        }
        else
        {
            // Deactivation stops the routines inside the call. There is no Step before the checks
            // below, unlike in the destroy case.
            object->SetActive(false);
        }
        EXPECT_EQ(handle.State(), RoutineState::Stopped);
        EXPECT_EQ(counter.State(), RoutineState::Stopped);
        EXPECT_TRUE(frameGone);
        EXPECT_TRUE(childGone);
        // Taken here and not assumed to be 2, because in the destroy case the counter still
        // resumes in the frame that carries out the destruction.
        const int resumesAtStop = resumes;
        Step(2);
        EXPECT_EQ(resumes, resumesAtStop);
        EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0u);
        if (!destroy)
        {
            object->SetActive(true);
            Step(2);
            EXPECT_EQ(resumes, resumesAtStop) << "reactivation does not restart routines";
            // This pass only deactivated the object, so it is removed here before the next pass
            // creates another "Owner".
            Object::Destroy(object);
            Step();
        }
    }
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning)
{
    m_object->SetActive(false);
    LogCapture log;
    bool ran = false;
    auto body = [&]() -> Routine
    {
        ran = true;
        co_return;
    };
    // An accepted routine runs to its first wait inside StartRoutine, so the flag still being
    // false shows that the body was never entered.
    RoutineHandle handle = m_host->StartRoutine(body());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Host' is inactive"));
}

TEST_F(Routines, StoppingByHandleEndsTheRoutineAndItsChild)
{
    bool childGone = false;
    int resumes = 0;
    auto child = [&]() -> Routine
    {
        Guard guard{&childGone};
        for (;;)
        {
            co_await NextFrame{};
            ++resumes;
        }
    };
    auto parent = [&]() -> Routine { co_await child(); };
    RoutineHandle handle = m_host->StartRoutine(parent());
    Step(2);
    // Only the parent's handle is known here, and the child is suspended inside it. The next
    // checks come without a Step, so the child's frame must be destroyed during this call.
    m_host->StopRoutine(handle);
    EXPECT_EQ(handle.State(), RoutineState::Stopped);
    EXPECT_TRUE(childGone);
    Step(2);
    EXPECT_EQ(resumes, 2);
    m_host->StopRoutine(handle); // a second stop changes nothing
    // An empty handle is accepted too and stops nothing.
    m_host->StopRoutine(RoutineHandle{});
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0u);
}

TEST_F(Routines, ARoutineThatStopsItselfEndsAtItsNextWait)
{
    // Declared before the body, which captures it by reference, because the handle exists only
    // once StartRoutine has returned. The body's first wait makes sure that it has been assigned
    // before it is used.
    RoutineHandle self;
    int afterStop = 0, resumedAfterWait = 0;
    bool frameGone = false;
    auto body = [&]() -> Routine
    {
        Guard guard{&frameGone};
        co_await NextFrame{};
        m_host->StopRoutine(self);
        ++afterStop; // the current step still runs to its wait
        // The frame cannot be destroyed while its own code is running, so the stop takes effect
        // when the routine suspends here. The guard's flag is set and the line after this wait is
        // never reached.
        co_await NextFrame{};
        ++resumedAfterWait;
    };
    self = m_host->StartRoutine(body());
    Step(3);
    EXPECT_EQ(afterStop, 1);
    EXPECT_EQ(resumedAfterWait, 0);
    EXPECT_EQ(self.State(), RoutineState::Stopped);
    EXPECT_TRUE(frameGone);
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0u);
}

TEST_F(Routines, TheHandleReportsRunningSucceededStoppedFailedAndExpired)
{
    EXPECT_EQ(RoutineHandle{}.State(), RoutineState::Expired);
    // This lambda captures nothing, so it may be called and dropped in one statement while its
    // routine lives on.
    RoutineHandle finishing = m_host->StartRoutine([]() -> Routine { co_await NextFrame{}; }());
    RoutineHandle stopped = m_host->StartRoutine(
        []() -> Routine
        {
            for (;;)
            {
                co_await NextFrame{};
            }
        }());
    RoutineHandle failing;
    {
        // The exception must not leave Step. It ends the routine as failed and its text goes to
        // the error log, which this capture reads.
        LogCapture log;
        failing = m_host->StartRoutine(
            []() -> Routine
            {
                co_await NextFrame{};
                throw std::runtime_error("gate table missing");
            }());
        EXPECT_EQ(finishing.State(), RoutineState::Running);
        EXPECT_TRUE(finishing.IsRunning());
        m_host->StopRoutine(stopped);
        Step();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "gate table missing"));
    }
    // The outcome of an ended routine can still be read through its handle as long as its slot has
    // not been given to another routine.
    EXPECT_EQ(finishing.State(), RoutineState::Succeeded);
    EXPECT_EQ(stopped.State(), RoutineState::Stopped);
    EXPECT_EQ(failing.State(), RoutineState::Failed);

    // Once the slots are reused, the old handles no longer know the outcome.
    for (int i = 0; i < 3; ++i)
    {
        // Three routines have ended and three new ones take their slots. The old handles must
        // notice the change and not report the state of the newcomers.
        m_host->StartRoutine([]() -> Routine { co_await NextFrame{}; }());
    }
    EXPECT_EQ(finishing.State(), RoutineState::Expired);
    EXPECT_EQ(stopped.State(), RoutineState::Expired);
    EXPECT_EQ(failing.State(), RoutineState::Expired);
    // Ends the three newcomers, which are still at their first wait because no Step has run since
    // they started.
    m_host->StopAllRoutines();
    EXPECT_EQ(RoutineScheduler::Current().RunningCount(), 0u);
}

} // namespace
