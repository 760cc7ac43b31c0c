// The crowd demo (`swarmline --demo-crowd N`): N stick figures walking about a platform over
// water, with a drawn path, two gates, the rocket with its counter, floating text, an effect and
// an interface bar, in a window or offscreen, optionally writing a screenshot; Escape or closing
// the window ends it. The scene builder is shared with the render tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace engine
{
class Camera;
}
class DemoCrowdDirector;

struct DemoOptions
{
    int crowd = 100;            ///< number of figures (1..5000)
    std::uint32_t seed = 1;     ///< colours and first positions
    std::string screenshotPath; ///< write a PNG of the last frame here (empty: none)
    int frames = 0;             ///< stop after this many frames (0: until closed; 90 with a screenshot)
    double seconds = 0.0;       ///< stop after this much wall-clock time, game time when headless (0: no limit)
    int width = 540;            ///< window or picture size in pixels
    int height = 960;
    bool offscreen = false; ///< no visible window (forced when there is no display)
    /// No window and no drawing unless a screenshot is asked for: fixed 1/60 s frames, as fast as
    /// the machine allows, so runs repeat exactly.
    bool headless = false;
    std::string dataFolder; ///< the engine's data folder (empty: a temporary one)
    bool showcase = false;  ///< a low, close camera that shows the sky and the poses
};

struct DemoScene
{
    engine::Camera* camera = nullptr;
    DemoCrowdDirector* director = nullptr;
};

/// How large the start platform and the figures' walking area are.
enum class DemoArea
{
    Fixed,   ///< the demo's own area, whatever the crowd
    FitCrowd ///< grown with crowds over 100 so that every crowd walks as densely as 100 figures do
};

/// Builds the demo scene with `crowd` figures into the active scene of the running engine.
DemoScene BuildDemoCrowdScene(int crowd, std::uint32_t seed, DemoArea area = DemoArea::Fixed);
/// Moves the demo camera low and close, looking across the crowd towards the rocket.
void UseShowcaseCamera(const DemoScene& scene);

/// Runs the demo; 0 on success, 1 when the window or the screenshot failed, 2 for bad options.
/// Every failure prints one line naming what went wrong. A headless run without a screenshot
/// opens no window and creates no GL context.
int RunDemoCrowd(const DemoOptions& options);
