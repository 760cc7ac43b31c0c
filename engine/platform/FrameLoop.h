// The main loop of a program with a window (or offscreen): each frame pump the window's events,
// advance the engine by the wall clock (or a fixed frame time), present, and stop when the
// application quits, after a number of frames, or after some seconds. The caller owns the
// Engine and the Window; this only drives them.
#pragma once

#include <functional>

namespace engine
{

class Engine;
class Window;

struct FrameLoopOptions
{
    int maxFrames = 0;           ///< stop after this many frames (0: no limit)
    double maxSeconds = 0.0;     ///< stop after this much wall-clock time (0: no limit)
    float fixedFrameTime = 0.0f; ///< seconds per frame; 0 = the wall clock (clamped to 0.1 s)
    /// Called after each frame was drawn and before it is shown (e.g. to take a screenshot);
    /// `frame` counts from 1.
    std::function<void(int frame)> afterFrame;
};

struct FrameLoopResult
{
    int frames = 0;
    double seconds = 0.0; ///< wall-clock time the loop ran
    bool quitRequested = false;
};

/// Runs frames until one of the stop conditions holds.
FrameLoopResult RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options = {});

} // namespace engine
