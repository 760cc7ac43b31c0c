// File handling shared by the save and currency managers: the path in the persistent-data folder,
// the atomic write that logs one error and keeps the old file when it fails, and keeping an
// unreadable or partly read file aside so its content can be recovered. Never interprets bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

/// The progress files' shared file operations.
class ProgressFile
{
  public:
    /// The persistent-data folder followed directly by `fileName` ("/MainData.QAV").
    static std::string PathOf(const std::string& fileName);
    /// Replaces `path` atomically; on failure logs one error naming `what` and the reason, keeps
    /// the previous file and returns false.
    static bool Store(const std::string& path, std::span<const uint8_t> bytes, const std::string& what);
    /// Renames `path` to NAME.corrupt (or .corrupt.N, keeping earlier ones) and logs where it went;
    /// returns false (with an error logged) when it cannot be moved.
    static bool KeepAside(const std::string& path, const std::string& what);
};
