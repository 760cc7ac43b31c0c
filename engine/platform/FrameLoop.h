// The window's driver of the engine's frame loop (engine/core/FrameLoop.h): each frame it pumps
// the window's events and shows the frame by swapping buffers, paced to the application's target
// frame rate unless offscreen. The caller owns the Engine and the Window; this only drives them.
#pragma once

#include "engine/core/FrameLoop.h"

namespace engine
{

class Window;

/// Drives the frame loop through `window`.
class WindowFrameDriver final : public FrameDriver
{
public:
    explicit WindowFrameDriver(Window& window) : m_window(window) {}
    bool PumpEvents() override;
    void Present() override;
    bool PacesFrames() const override;

private:
    Window& m_window;
};

/// Runs frames through `window` until one of the stop conditions holds.
FrameLoopResult RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options = {});

} // namespace engine
