// The `--generated-run N` mode: the game boots as always, then the run the environment generator
// builds for level N is laid beside the main level and a crowd is sent along it; headless (until
// the crowd has stopped at the run's end), offscreen for a screenshot, or in a window.
#pragma once

#include <string>

struct CommandLineOptions;
struct RuntimeOptions;
class GeneratedRunDirector;

/// A director for level `level` that reads the level maps of `assetsFolder`, on an object that
/// survives scene loads; it starts the run once the main level is up.
GeneratedRunDirector* CreateGeneratedRunDirector(int level, const std::string& assetsFolder);

/// Runs the mode; 0 on success, 1 when the window, the screenshot or the run itself failed.
int RunGeneratedRun(const CommandLineOptions& options, RuntimeOptions runtimeOptions);
