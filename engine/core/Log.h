// Engine log: one line per message at three levels (information, warning, error).
// Messages go to every installed sink; by default that is standard error. Tests install a
// LogCapture to assert on what was logged. Never throws, never formats: callers build the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

/// Text of a level as printed: "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

namespace Log
{
/// Logs an information message.
void Info(std::string_view message);
/// Logs a warning: something unexpected that the caller recovered from.
void Warning(std::string_view message);
/// Logs an error: something went wrong and a fallback was taken.
void Error(std::string_view message);
/// Logs at the given level.
void Write(LogLevel level, std::string_view message);
/// Sets the lowest level that reaches standard error (default Info). Captures see everything.
void SetConsoleLevel(LogLevel level);
} // namespace Log

struct LogEntry
{
    LogLevel level;
    std::string text;
};

/// Records every message logged while it lives (nested captures each see every message).
/// With `silence` set, messages are kept out of standard error while it lives.
class LogCapture
{
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every entry so far, in order.
    const std::vector<LogEntry>& Entries() const { return m_entries; }
    /// True if some entry at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// Number of entries at `level` that contain `fragment` (all entries at `level` if empty).
    int Count(LogLevel level, std::string_view fragment = {}) const;
    /// Forgets every entry so far.
    void Clear() { m_entries.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> m_entries;
    bool m_silence;
};

} // namespace engine
