/*
 * Turns the outcomes of AtomicFile, stat and std::filesystem into plain booleans and optionals, so
 * file errors reach the caller as return values.
 */
#include "engine/core/FileSystem.h"

#include "engine/io/AtomicFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace engine
{

bool FileSystem::Exists(const std::string& path)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a regular file counts, while a folder does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAll(const std::string& path, std::string* error)
{
    auto read = AtomicFile::Read(path);
    if (!read)
    {
        if (error)
        {
            *error = read.ErrorMessage();
        }
        return std::nullopt;
    }
    return read.Take();
}

bool FileSystem::WriteAtomic(const std::string& path, const void* bytes, std::size_t size, std::string* error)
{
    Status written =
        AtomicFile::Write(path, std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size));
    if (!written && error)
    {
        *error = written.ErrorMessage();
    }
    return static_cast<bool>(written);
}

bool FileSystem::Delete(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Looking again decides the answer, so a file that was already missing counts as deleted.
    return !Exists(path);
}

bool FileSystem::CreateDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already existed, so its result cannot
    // serve as the answer.
    return std::filesystem::is_directory(path, ec);
}

} // namespace engine
