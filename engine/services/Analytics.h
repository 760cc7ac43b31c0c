// The analytics sink: progression events (a level started, failed or completed) appended as one
// JSON object per line to "analytics.jsonl" in the persistent-data folder. Nothing leaves the
// machine. Writes are appends of whole lines; a failed write logs one warning and play goes on.
#pragma once

#include <string>

namespace engine
{

/// The three progression statuses.
enum class ProgressionStatus
{
    Start,
    Fail,
    Complete
};

namespace Analytics
{
/// The file name inside the persistent-data folder.
inline constexpr const char* kFileName = "analytics.jsonl";
/// Starts the sink (idempotent); events before it are dropped with a warning.
void Initialize();
/// True once Initialize ran in this engine run.
bool IsInitialized();
/// Appends {"event":"progression","status":...,"progression01":...,"progression02":...,"time":...}.
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01, const std::string& progression02);
/// The text of a status: "start", "fail" or "complete".
const char* ToString(ProgressionStatus status);
} // namespace Analytics

} // namespace engine
