/*
 * Connects the core frame loop to a window: RunFrameLoop wraps the window in a driver that lives
 * only for its call to RunFrames.
 */
#include "engine/platform/FrameLoop.h"

#include "engine/platform/Window.h"

namespace engine
{

bool WindowFrameDriver::PumpEvents() { return m_window.PumpEvents(); }
void WindowFrameDriver::Present() { m_window.Swap(); }
bool WindowFrameDriver::PacesFrames() const { return !m_window.IsOffscreen(); }

FrameLoopResult RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options)
{
    WindowFrameDriver driver(window);
    return RunFrames(engine, driver, options);
}

} // namespace engine
