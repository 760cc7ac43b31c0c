/*
 * Keeps the frame clock in one shared record that BeginFrame advances and the getters read, so a
 * changed time scale reaches the frame's delta only at the next BeginFrame.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine
{
namespace
{
struct TimeState
{
    float delta = 0.0f, unscaledDelta = 0.0f, smoothDelta = 0.0f, scale = 1.0f;
    double gameTime = 0.0, unscaledTime = 0.0;
    std::uint64_t frame = 0;
};
TimeState g_time;
} // namespace

float Time::DeltaTime() { return g_time.delta; }
float Time::UnscaledDeltaTime() { return g_time.unscaledDelta; }
float Time::SmoothDeltaTime() { return g_time.smoothDelta; }
double Time::GameTime() { return g_time.gameTime; }
double Time::UnscaledTime() { return g_time.unscaledTime; }
double Time::RealtimeSinceStartup() { return g_time.unscaledTime; }
float Time::TimeScale() { return g_time.scale; }
void Time::SetTimeScale(float scale) { g_time.scale = std::max(0.0f, scale); }
std::uint64_t Time::FrameCount() { return g_time.frame; }

void Time::BeginFrame(float frameSeconds)
{
    // A negative or NaN length counts as 0, so unscaled time never runs backwards.
    frameSeconds = std::max(0.0f, frameSeconds);
    ++g_time.frame;
    g_time.unscaledDelta = frameSeconds;
    g_time.delta = frameSeconds * g_time.scale;
    g_time.unscaledTime += frameSeconds;
    g_time.gameTime += g_time.delta;
    // The first frame seeds the average; later ones move it a fifth of the way: from 0.010, a
    // delta of 0.020 gives 0.012.
    g_time.smoothDelta =
        g_time.frame == 1 ? g_time.delta : g_time.smoothDelta + (g_time.delta - g_time.smoothDelta) * 0.2f;
}

void Time::Reset() { g_time = TimeState{}; }

} // namespace engine
