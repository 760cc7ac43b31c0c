#include "engine/io/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{

std::string Reason() { return std::strerror(errno); }

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::atomic<unsigned> g_tempCounter{0};

/// Removes temporary files of earlier writes to `path` whose writing process is gone (killed
/// mid-write); files of live processes, and anything else in the folder, are left alone.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name)
{
    const std::string prefix = "." + name + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        return;
    }
    while (dirent* entry = ::readdir(dir))
    {
        const std::string file = entry->d_name;
        if (file.compare(0, prefix.size(), prefix) != 0)
        {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(file.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || end == nullptr || *end != '-' || pid == ::getpid())
        {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        {
            ::unlink((folder + "/" + file).c_str());
        }
    }
    ::closedir(dir);
}

} // namespace

Status AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes)
{
    if (path.empty() || path.back() == '/')
    {
        return Error{"cannot write '" + path + "': not a file path"};
    }
    const std::string folder = FolderOf(path);
    RemoveStaleTemporaries(folder, NameOf(path));
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder + "/." + NameOf(path) + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(g_tempCounter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
        {
            return Error{"cannot write " + path + ": cannot create a temporary file in " + folder + ": " + Reason()};
        }
    }
    if (fd < 0)
    {
        return Error{"cannot write " + path + ": no free temporary file name in " + folder};
    }
    auto fail = [&](const std::string& step) -> Status {
        std::string why = Reason();
        if (fd >= 0)
        {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return Error{"cannot write " + path + ": " + step + ": " + why + " (the old file is kept)"};
    };
    if (!WriteAll(fd, bytes.data(), bytes.size()))
    {
        return fail("writing " + temp + " failed");
    }
    if (::fsync(fd) != 0)
    {
        return fail("syncing " + temp + " failed");
    }
    int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0)
    {
        return fail("closing " + temp + " failed");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        return fail("renaming " + temp + " over it failed");
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
    {
        std::string why = Reason();
        if (dir >= 0)
        {
            ::close(dir);
        }
        return Error{"wrote " + path + " but could not sync its folder " + folder + ": " + why};
    }
    ::close(dir);
    return {};
}

Result<std::vector<uint8_t>> AtomicFile::Read(const std::string& path, size_t maxBytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return Error{"cannot read " + path + ": " + Reason()};
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        std::string why = S_ISREG(st.st_mode) ? Reason() : "not a regular file";
        ::close(fd);
        return Error{"cannot read " + path + ": " + why};
    }
    if (uint64_t(st.st_size) > maxBytes)
    {
        ::close(fd);
        return Error{"cannot read " + path + ": " + std::to_string(st.st_size) + " bytes is more than the limit of " +
                     std::to_string(maxBytes)};
    }
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            std::string why = Reason();
            ::close(fd);
            return Error{"cannot read " + path + ": " + why};
        }
        if (n == 0)
        {
            bytes.resize(done); // the file shrank while we read it
            break;
        }
        done += size_t(n);
    }
    ::close(fd);
    return bytes;
}

Result<std::string> AtomicFile::MoveAside(const std::string& path)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0)
    {
        return Error{"cannot move " + path + " aside: " + Reason()};
    }
    for (int n = 0; n < 1000; ++n)
    {
        std::string target = path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        {
            return target;
        }
        if (errno == EEXIST)
        {
            continue;
        }
        if (errno == EINVAL || errno == ENOSYS)
        {
            // The file system cannot refuse to replace: check first, then rename.
            struct stat other{};
            if (::lstat(target.c_str(), &other) == 0)
            {
                continue;
            }
            if (::rename(path.c_str(), target.c_str()) == 0)
            {
                return target;
            }
        }
        return Error{"cannot move " + path + " aside to " + target + ": " + Reason()};
    }
    return Error{"cannot move " + path + " aside: NAME.corrupt through NAME.corrupt.999 all exist"};
}

} // namespace engine
