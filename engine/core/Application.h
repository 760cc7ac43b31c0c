// Facts about the running application: its version text, the persistent-data folder, the
// target frame rate, whether it runs headless, and the quit request that ends the main loop.
#pragma once

#include <string>

namespace engine
{

/// How eagerly background scene loads run (kept for callers; loads always take one frame here).
enum class ThreadPriority
{
    Low,
    BelowNormal,
    Normal,
    High
};

namespace Application
{
/// The game's version text, e.g. "0.1.0".
const std::string& Version();
/// The folder for saves, preferences and other persistent files (no trailing slash).
const std::string& PersistentDataPath();
/// Asks the main loop to end after the current frame.
void Quit();
bool IsQuitRequested();
/// Frames per second the windowed loop aims for (-1: as fast as possible).
void SetTargetFrameRate(int fps);
int TargetFrameRate();
void SetBackgroundLoadingPriority(ThreadPriority priority);
ThreadPriority BackgroundLoadingPriority();
/// True when no window and no sound device are in use.
bool IsHeadless();

/// Set up by the Engine at creation.
void Configure(std::string version, std::string persistentDataPath, bool headless);
} // namespace Application

/// The default data folder: $XDG_DATA_HOME/swarmline, else ~/.local/share/swarmline.
std::string DefaultDataFolder(const std::string& appName);

} // namespace engine
