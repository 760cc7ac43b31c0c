// Screenshots of any scene: run a number of frames through the window (visible or offscreen)
// and write the last one as a PNG. Works on whatever the engine has built; the caller owns the
// Engine, the Window and the installed renderer.
#pragma once

#include <string>

namespace engine
{

class Engine;
class Window;

struct ScreenshotOptions
{
    std::string path;                    ///< PNG file to write
    int frames = 60;                     ///< frames to run first (at least 1)
    float fixedFrameTime = 1.0f / 60.0f; ///< seconds per frame, so pictures repeat exactly
};

/// Runs `options.frames` frames, then writes the last picture. False with `error` naming the
/// file and the fault (no OpenGL renderer, unwritable path, window closed early).
bool RunAndCapture(Engine& engine, Window& window, const ScreenshotOptions& options, std::string* error = nullptr);

/// Parses "WxH" (e.g. "540x960"); false for anything else or sizes outside 16..8192.
bool ParseSize(const std::string& text, int& width, int& height);

} // namespace engine
