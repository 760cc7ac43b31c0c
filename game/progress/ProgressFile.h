// File handling shared by the save and currency managers: the path in the persistent-data folder,
// the atomic write that logs one error and keeps the old file when it fails, keeping a copy of a
// partly read file before it is rewritten, and finding what an interrupted run left when the file
// itself is missing. Never interprets bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The progress files' shared file operations.
class ProgressFile
{
public:
    /// The persistent-data folder followed directly by `fileName` ("/MainData.QAV").
    static std::string PathOf(const std::string& fileName);
    /// Replaces `path` atomically; on failure logs one error naming `what` and the reason, keeps
    /// the previous file and returns false. When `keepFirst` holds the bytes of a file that must
    /// not be lost, they are first written as NAME.corrupt (then cleared); if that fails nothing
    /// is replaced.
    static bool Store(const std::string& path, std::span<const uint8_t> bytes, const std::string& what,
                      std::optional<std::vector<uint8_t>>* keepFirst = nullptr);
    /// Renames `path` to NAME.corrupt (or .corrupt.N, keeping earlier ones) and logs where it went;
    /// returns false (with an error logged) when it cannot be moved. For files that cannot be read.
    static bool KeepAside(const std::string& path, const std::string& what);
    /// When something that is not a regular file (a named pipe, a folder, ...) stands at `path`,
    /// logs it, moves it aside and returns true.
    static bool MoveAsideIfNotAFile(const std::string& path, const std::string& what);
    /// What earlier runs left of a missing `path` (kept copies, temporary files of killed
    /// writers), newest first, for the caller to try in turn.
    static std::vector<std::string> Leftovers(const std::string& path);
};
