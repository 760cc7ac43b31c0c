/*
 * Turns progression events into JSON lines and appends them to a file in the persistent-data
 * folder. NewProgressionEvent checks a per-run flag, builds the complete line in memory, then
 * opens, writes and closes the file within the same call. No handle or buffer lives on between
 * events, so that flag is the one piece of state kept here.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <string>

namespace engine
{
namespace
{
struct SinkState
{
    bool initialized = false;
};
RunStatic<SinkState> s_sink;

/// JSON string body with quotes, backslashes and control characters escaped.
std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would test as below 0x20 and
    // be escaped instead of passing through unchanged.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out;
}
} // namespace

const char* Analytics::ToString(ProgressionStatus status)
{
    switch (status)
    {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Fail: return "fail";
    case ProgressionStatus::Complete: return "complete";
    }
    return "start";
}

void Analytics::Initialize() { s_sink->initialized = true; }

bool Analytics::IsInitialized() { return s_sink->initialized; }

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02)
{
    if (!s_sink->initialized)
    {
        Log::Warning("Analytics: an event before initialisation was dropped");
        return;
    }
    const std::string path = Application::PersistentDataPath() + "/" + kFileName;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", Time::GameTime());
    const std::string line = std::string("{\"event\":\"progression\",\"status\":\"") + ToString(status) +
                             "\",\"progression01\":\"" + Escape(progression01) + "\",\"progression02\":\"" +
                             Escape(progression02) + "\",\"time\":" + time + "}\n";
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr)
    {
        Log::Warning("Analytics: cannot open '" + path + "' to append an event");
        return;
    }
    const bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // fclose flushes buffered data, so a full disk may show up only here. It stands first in the
    // condition so that the file is closed even after a short write.
    if (std::fclose(file) != 0 || !ok)
    {
        Log::Warning("Analytics: writing an event to '" + path + "' failed");
    }
}

} // namespace engine
