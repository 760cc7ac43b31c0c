/*
 * Passes each message to every live capture, then prints it to standard error unless it is
 * silenced or below the console level. Captures add themselves to a shared list when built and
 * leave it when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine
{
namespace
{
// Built on first use, so a capture or message during static initialisation finds the list ready.
std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> captures;
    return captures;
}
LogLevel g_consoleLevel = LogLevel::Info;
// Counts silencing captures: when one of two ends, it drops to 1 and the console stays quiet.
int g_silenced = 0;
} // namespace

std::string_view LogLevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message)
{
    for (LogCapture* capture : Captures())
    {
        capture->m_entries.push_back({level, std::string(message)});
    }
    if (g_silenced == 0 && level >= g_consoleLevel)
    {
        // A string_view need not end in a null character, so each length is passed as the
        // precision.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                     static_cast<int>(message.size()), message.data());
    }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }

LogCapture::LogCapture(bool silence) : m_silence(silence)
{
    Captures().push_back(this);
    if (m_silence)
    {
        ++g_silenced;
    }
}

LogCapture::~LogCapture()
{
    auto& captures = Captures();
    // Removes by value, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    if (m_silence)
    {
        --g_silenced;
    }
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }

int LogCapture::Count(LogLevel level, std::string_view fragment) const
{
    // An entry counts once, however often it contains the fragment.
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const LogEntry& e)
                                          { return e.level == level && e.text.find(fragment) != std::string::npos; }));
}

} // namespace engine
