/*
 * Keeps the application's settings in one shared record, g_app, which the functions here read and
 * write directly. Configure replaces the whole record, and the setters then change single fields.
 * Quit only raises a flag that others poll.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace engine
{
namespace
{
struct AppState
{
    std::string version = "0.0.0";
    std::string dataPath = ".";
    bool quit = false;
    int targetFrameRate = -1;
    ThreadPriority loadingPriority = ThreadPriority::Normal;
    bool headless = true;
};
AppState g_app;
} // namespace

const std::string& Application::Version() { return g_app.version; }
const std::string& Application::PersistentDataPath() { return g_app.dataPath; }
void Application::Quit() { g_app.quit = true; }
bool Application::IsQuitRequested() { return g_app.quit; }
void Application::SetTargetFrameRate(int fps) { g_app.targetFrameRate = fps; }
int Application::TargetFrameRate() { return g_app.targetFrameRate; }
void Application::SetBackgroundLoadingPriority(ThreadPriority priority) { g_app.loadingPriority = priority; }
ThreadPriority Application::BackgroundLoadingPriority() { return g_app.loadingPriority; }
bool Application::IsHeadless() { return g_app.headless; }

void Application::Configure(std::string version, std::string persistentDataPath, bool headless)
{
    // Starting from a fresh record drops a quit request or frame rate left over from an earlier
    // run.
    g_app = AppState{};
    g_app.version = std::move(version);
    // "/saves//" becomes "/saves"; the size test keeps the root "/" whole and lets an empty path
    // through.
    while (persistentDataPath.size() > 1 && persistentDataPath.back() == '/')
    {
        persistentDataPath.pop_back();
    }
    g_app.dataPath = std::move(persistentDataPath);
    g_app.headless = headless;
}

std::string DefaultDataFolder(const std::string& appName)
{
    // A variable that is set but empty counts as unset. With neither usable, the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    {
        return std::string(xdg) + "/" + appName;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return std::string(home) + "/.local/share/" + appName;
    }
    return "./" + appName + "-data";
}

} // namespace engine
