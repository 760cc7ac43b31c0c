/*
 * Runs a window for a set number of frames and saves the last picture as a PNG, and parses picture
 * sizes. RunAndCapture refuses to start without an OpenGL renderer, then hooks the capture into
 * the loop's afterFrame callback. When nothing was written it returns false and passes the reason
 * on if the caller gave a string for it.
 */
#include "engine/platform/Screenshot.h"

#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <charconv>

namespace engine
{

bool RunAndCapture(Engine& engine, Window& window, const ScreenshotOptions& options, std::string* error)
{
    if (Renderer::Backend() != RenderBackendKind::OpenGL)
    {
        if (error)
        {
            *error =
                "cannot write '" + options.path + "': no OpenGL renderer is running (" + Renderer::Description() + ")";
        }
        return false;
    }
    FrameLoopOptions loop;
    loop.maxFrames = std::max(options.frames, 1);
    loop.fixedFrameTime = options.fixedFrameTime;
    bool written = false;
    std::string why;
    loop.afterFrame = [&](int frame)
    {
        if (frame == loop.maxFrames)
        {
            written = Renderer::CaptureFrameToPng(options.path, &why);
        }
    };
    FrameLoopResult result = RunFrameLoop(engine, window, loop);
    // An empty reason is taken to mean that the loop ended before the capture frame.
    if (!written && why.empty())
    {
        why = "cannot write '" + options.path + "': the window closed after " + std::to_string(result.frames) + " of " +
              std::to_string(loop.maxFrames) + " frames";
    }
    if (!written && error)
    {
        *error = why;
    }
    return written;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    auto x = text.find_first_of("xX");
    if (x == std::string::npos)
    {
        return false;
    }
    int w = 0, h = 0;
    const char* b = text.data();
    auto r1 = std::from_chars(b, b + x, w);
    auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
    // Both numbers must use up their whole part: "540x960x" fails because the second stops before
    // the last x.
    if (r1.ec != std::errc() || r1.ptr != b + x || r2.ec != std::errc() || r2.ptr != b + text.size())
    {
        return false;
    }
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
    {
        return false;
    }
    // The outputs change only on success.
    width = w;
    height = h;
    return true;
}

} // namespace engine
