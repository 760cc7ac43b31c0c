// Whole-file reads and crash-safe whole-file writes for the player's files (save, currency),
// plus keeping an unreadable file's bytes aside and finding what an interrupted start left behind.
// Driven by the file managers and the tools; it never interprets the bytes and never logs. Every
// system call that can fail goes through a fault seam, so tests inject "disk full" and the like.
#pragma once

#include "engine/io/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine
{

/// The steps of a write where the system can refuse; tests make any of them fail.
enum class FileStep
{
    Create,     ///< creating the temporary file (a read-only folder fails here)
    Write,      ///< writing its bytes (a full disk fails here)
    Sync,       ///< flushing it to the disk
    Close,      ///< closing it
    Rename,     ///< putting it in the target's place
    SyncFolder, ///< flushing the folder that holds it
};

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
    /// Reads the whole file; fails (naming the path) when it is missing, not a regular file (a
    /// named pipe, device or folder is refused without waiting on it), unreadable or larger than
    /// `maxBytes`.
    static Result<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
    /// Writes `bytes` as the first free name of NAME.corrupt, NAME.corrupt.1, ... (never replacing
    /// one, synced like Write) and returns that path; `path` itself is not touched.
    static Result<std::string> KeepCopy(const std::string& path, std::span<const uint8_t> bytes);
    /// Renames `path` to the first free name of NAME.corrupt, NAME.corrupt.1, NAME.corrupt.2, ...
    /// (earlier ones are kept) and returns the new path.
    static Result<std::string> MoveAside(const std::string& path);
    /// What earlier runs left of `path`: its kept copies (NAME.corrupt, NAME.corrupt.N) and the
    /// temporary files of writers that are gone, regular files only, newest first.
    static std::vector<std::string> Leftovers(const std::string& path);
    /// A short name for what is at `path` when it is not a regular file ("a named pipe", "a
    /// folder", "a device", ...); empty for a regular file or nothing at all.
    static std::string NonRegularKind(const std::string& path);

    /// Test seam: called before each step of a write with the file it acts on; a non-zero return
    /// is taken as the errno of that step failing. Null (the default) lets every step run.
    using FaultHook = std::function<int(FileStep step, const std::string& file)>;
    /// Installs `hook` (null removes it) and returns the one it replaces.
    static FaultHook SetFaultHook(FaultHook hook);
};

} // namespace engine
