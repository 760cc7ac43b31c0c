// Frame time for the whole engine: scaled and unscaled frame time, time scale, game time, real
// time since start-up, a smoothed frame time and the frame count. Advanced once per frame by
// Engine::Step; headless runs pass a fixed frame time, so game and "real" time repeat exactly.
#pragma once

#include <cstdint>

namespace engine
{

namespace Time
{
/// Seconds of game time the current frame took (frame time × time scale).
float DeltaTime();
/// Seconds the current frame took, ignoring the time scale.
float UnscaledDeltaTime();
/// A smoothed DeltaTime (exponential average).
float SmoothDeltaTime();
/// Seconds of game time since start-up, including the current frame.
double GameTime();
/// Seconds of unscaled time since start-up, including the current frame.
double UnscaledTime();
/// Seconds of real time since start-up (the wall clock in a window, the frame clock headless).
double RealtimeSinceStartup();
/// Factor applied to game time; 0 pauses it. Negative values are clamped to 0.
float TimeScale();
void SetTimeScale(float scale);
/// Frames started since start-up (the first frame is 1).
std::uint64_t FrameCount();

/// Starts a new frame of `frameSeconds` (called by Engine::Step only).
void BeginFrame(float frameSeconds);
/// Back to time 0, scale 1, frame 0 (called when an engine is created).
void Reset();
} // namespace Time

} // namespace engine
