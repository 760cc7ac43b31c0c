// How the program runs a booted game on a window: the frames a screenshot waits for and the
// picture written (or the one line saying why not), and the interactive loop that Escape ends.
// Shared by the game's own run and the generated-run view.
#pragma once

struct CommandLineOptions;
class GameRuntime;

namespace engine
{
class Window;
}

/// Runs the frames `--frames` or `--seconds` ask for (else `defaultFrames`) on `window` and writes
/// the last one to `--screenshot`; 0 when the picture was written, else 1 after one line on
/// standard error.
int CaptureScreenshot(GameRuntime& runtime, engine::Window& window, const CommandLineOptions& o, int defaultFrames);

/// Runs frames on `window` until the game quits, Escape is pressed, or `--frames` / `--seconds` pass.
void RunInWindow(GameRuntime& runtime, engine::Window& window, const CommandLineOptions& o);
