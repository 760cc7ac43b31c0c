#include "engine/core/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
void SetError(std::string* error, const std::string& what, const std::string& path)
{
    if (error)
    {
        *error = what + " '" + path + "': " + std::strerror(errno);
    }
}
} // namespace

bool FileSystem::Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAll(const std::string& path, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        SetError(error, "cannot open", path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            SetError(error, "cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
        {
            break;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

bool FileSystem::WriteAtomic(const std::string& path, const void* bytes, std::size_t size, std::string* error)
{
    std::filesystem::path target(path);
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string tmp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
    {
        SetError(error, "cannot create a temporary file for", path);
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::size_t left = size;
    bool ok = true;
    while (left > 0)
    {
        ssize_t n = ::write(fd, p, left);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
    }
    if (!ok)
    {
        SetError(error, "cannot write", path);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::fchmod(fd, 0644);
    if (::close(fd) != 0)
    {
        SetError(error, "cannot write", path);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        SetError(error, "cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir); // make the rename itself durable
        ::close(dir);
    }
    return true;
}

bool FileSystem::Delete(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !Exists(path);
}

bool FileSystem::CreateDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

} // namespace engine
