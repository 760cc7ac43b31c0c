// The one main loop of a program: before each frame it checks the stop conditions (a frame or
// time limit, the application quitting), lets the driver pump its events, advances the engine by
// a fixed frame time or the wall clock, and hands the frame to the driver to show. A window
// (engine/platform) and a headless run are two drivers of the same loop; the caller owns both.
#pragma once

#include <functional>

namespace engine
{

class Engine;

struct FrameLoopOptions
{
    int maxFrames = 0;           ///< stop after this many frames (0: no limit)
    double maxSeconds = 0.0;     ///< stop after this much wall-clock time (0: no limit)
    double maxGameSeconds = 0.0; ///< stop once this much game time has passed (0: no limit)
    float fixedFrameTime = 0.0f; ///< seconds per frame; 0 = the wall clock (clamped to 0.1 s)
    /// Called after each frame was stepped and before it is shown (e.g. to take a screenshot);
    /// `frame` counts from 1.
    std::function<void(int frame)> afterFrame;
};

struct FrameLoopResult
{
    int frames = 0;
    double seconds = 0.0; ///< wall-clock time the loop ran
    bool quitRequested = false;
};

/// What the loop asks of the place frames go: nothing for a headless run.
class FrameDriver
{
public:
    virtual ~FrameDriver() = default;
    /// Takes in the events of the coming frame; false when the user closed the program.
    virtual bool PumpEvents() { return true; }
    /// Shows the frame just stepped.
    virtual void Present() {}
    /// True when the loop should hold frames to the application's target frame rate.
    virtual bool PacesFrames() const { return false; }
};

/// Runs frames of `engine` through `driver` until one of the stop conditions holds.
FrameLoopResult RunFrames(Engine& engine, FrameDriver& driver, const FrameLoopOptions& options = {});

} // namespace engine
