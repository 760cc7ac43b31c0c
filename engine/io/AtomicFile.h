// Whole-file reads and crash-safe whole-file writes for the player's files (save, currency),
// plus moving an unreadable file aside so nothing the player had is deleted. Driven by the file
// managers and the tools; it never interprets the bytes and never logs.
#pragma once

#include "engine/io/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine
{

/// Atomic replace, whole-file read and move-aside on POSIX file systems.
class AtomicFile
{
  public:
    /// Largest file Read() accepts by default (save files are a few kilobytes).
    static constexpr size_t kDefaultMaxBytes = size_t(64) << 20;

    /// Writes `bytes` to a temporary file in the target's folder, syncs it, renames it over
    /// `path` and syncs the folder. On failure the old file is untouched, the temporary file is
    /// removed and the error names the path and the system's reason. Temporary files left by an
    /// earlier writer that was killed mid-write are removed first.
    static Status Write(const std::string& path, std::span<const uint8_t> bytes);
    /// Reads the whole file; fails (naming the path) when it is missing, unreadable or larger
    /// than `maxBytes`.
    static Result<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
    /// Renames `path` to the first free name of NAME.corrupt, NAME.corrupt.1, NAME.corrupt.2, ...
    /// (earlier ones are kept) and returns the new path.
    static Result<std::string> MoveAside(const std::string& path);
};

} // namespace engine
