// The few file operations the game needs, on the data folder or any path: read, exists, delete,
// and an atomic write (temporary file in the same folder, flushed, renamed over the target, see
// engine/io/AtomicFile.h), so a crash at any moment leaves the old file or the new one, never a torn one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

namespace FileSystem
{
/// True if a regular file exists at `path`.
bool Exists(const std::string& path);
/// The whole file, or nothing (with `error` set) if it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::string* error = nullptr);
/// Replaces `path` atomically with `bytes`; on failure the old file stays and `error` says why.
bool WriteAtomic(const std::string& path, const void* bytes, std::size_t size, std::string* error = nullptr);
/// Deletes the file; true if it is gone afterwards.
bool Delete(const std::string& path);
/// Creates the folder and its parents; true if it exists afterwards.
bool CreateDirectories(const std::string& path);
} // namespace FileSystem

} // namespace engine
