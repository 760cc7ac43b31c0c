// The one frame loop: stop conditions are checked before each frame (frame limit, game-time
// limit, the application quitting, the driver closing), and the driver sees every frame.
#include "CoreFixture.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"

namespace coretest
{
namespace
{

/// Counts what the loop asked of it; closes after `closeAfter` pumps (0: never).
class CountingDriver final : public engine::FrameDriver
{
public:
    bool PumpEvents() override { return closeAfter == 0 || ++pumps <= closeAfter; }
    void Present() override { ++presents; }
    int closeAfter = 0;
    int pumps = 0;
    int presents = 0;
};

using FrameLoop = JournalTest;

TEST_F(FrameLoop, StopsAtTheFirstLimitThatHolds)
{
    struct Case
    {
        int maxFrames;
        double maxGameSeconds;
        int closeAfter;
        int frames;
        bool quit;
    };
    for (const Case& c : {Case{5, 0.0, 0, 5, false}, Case{0, 0.5, 0, 30, false}, Case{100, 0.25, 0, 15, false},
                          Case{0, 0.0, 3, 3, true}})
    {
        Restart();
        CountingDriver driver;
        driver.closeAfter = c.closeAfter;
        engine::FrameLoopOptions options;
        options.fixedFrameTime = kFrame;
        options.maxFrames = c.maxFrames;
        options.maxGameSeconds = c.maxGameSeconds;
        int seen = 0;
        options.afterFrame = [&](int frame) { seen = frame; };
        const engine::FrameLoopResult r = engine::RunFrames(*m_engine, driver, options);
        EXPECT_EQ(r.frames, c.frames) << c.maxFrames << " frames, " << c.maxGameSeconds << " s";
        EXPECT_EQ(r.quitRequested, c.quit);
        EXPECT_EQ(driver.presents, c.frames) << "every frame is shown";
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(FrameLoop, EndsWhenTheApplicationQuits)
{
    CountingDriver driver;
    engine::FrameLoopOptions options;
    options.fixedFrameTime = kFrame;
    options.afterFrame = [](int frame)
    {
        if (frame == 4)
        {
            engine::Application::Quit();
        }
    };
    const engine::FrameLoopResult r = engine::RunFrames(*m_engine, driver, options);
    EXPECT_EQ(r.frames, 4);
    EXPECT_TRUE(r.quitRequested);
}

} // namespace
} // namespace coretest
