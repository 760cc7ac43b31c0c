// Input: pointer and key presses hold "down" and "up" for exactly one frame, and a press and a
// release inside one frame are both seen.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace engine;

namespace
{

// Input is reached through static calls, so its state belongs to the process and not to a test.
// The fixture installs it on a new engine before each test and resets it afterwards, and gives
// each engine a data folder named by process id and test name, so parallel runs do not share one.
class InputFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("swarmline-input-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<Engine>(settings);
        Input::Install(*m_engine);
    }
    void TearDown() override
    {
        // The engine goes first, while Input and the data folder it was given still exist. Without
        // the Reset, a key or pointer left held by one test could show up in the next.
        m_engine.reset();
        Input::Reset();
        std::filesystem::remove_all(m_dir);
    }
    /// One frame; returns what a component's Update saw as (down, held, up).
    std::tuple<bool, bool, bool> Frame()
    {
        // The step takes in everything queued since the last one. The flags are read after it and
        // keep their values until the next step, so call this once for each frame to be checked.
        m_engine->Step(1.0f / 60.0f);
        return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()};
    }
    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
};

using State = std::tuple<bool, bool, bool>;

TEST_F(InputFrames, DownAndUpHoldForExactlyOneFrame)
{
    Input::QueuePointerDown({100, 200});
    EXPECT_EQ(Input::GetPointer(), false) << "queued events wait for the next frame";
    EXPECT_EQ(Frame(), State(true, true, false));
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only button 0 is the pointer";
    EXPECT_EQ(Frame(), State(false, true, false));
    Input::QueuePointerMove({110, 250});
    EXPECT_EQ(Frame(), State(false, true, false));
    EXPECT_EQ(Input::PointerPosition(), Vector2(110, 250));
    Input::QueuePointerUp({120, 260});
    EXPECT_EQ(Frame(), State(false, false, true));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::PointerPosition(), Vector2(120, 260)) << "the last position is kept";
    EXPECT_EQ(Frame(), State(false, false, false));
}

TEST_F(InputFrames, APressAndReleaseInsideOneFrameAreBothSeen)
{
    Input::QueuePointerDown({5, 5});
    Input::QueuePointerUp({6, 6});
    // Held is false because it shows the state after the last event, while down and up each report
    // that their event happened during the frame.
    EXPECT_EQ(Frame(), State(true, false, true));
    EXPECT_EQ(Frame(), State(false, false, false));

    // A second press while held is not a new press; a release without a press is not an up.
    Input::QueuePointerDown({1, 1});
    // The result is dropped, but the step is needed: it makes the pointer held, so the next press
    // arrives in a later frame as a repeat.
    Frame();
    Input::QueuePointerDown({2, 2});
    EXPECT_EQ(Frame(), State(false, true, false));
    Input::QueuePointerUp({3, 3});
    Input::QueuePointerUp({4, 4});
    EXPECT_EQ(Frame(), State(false, false, true));
}

TEST_F(InputFrames, KeysAreDownForOneFrameAndHeldUntilReleased)
{
    Input::QueueKeyDown(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::QueueKeyUp(Key::Escape);
    // Press and release of Space share a frame with the release of Escape, which shows that the
    // keys are tracked apart: Escape ends as not held, while Space reports a press although it is
    // no longer held.
    Input::QueueKeyDown(Key::Space);
    Input::QueueKeyUp(Key::Space);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space)) << "a tap inside one frame is still a press";
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Count));
}

} // namespace
