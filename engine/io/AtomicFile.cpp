/*
 * Replaces a file by writing a temporary beside it, syncing and closing that, and renaming it over
 * the final name, so a reader finds either the old or the new content. Write clears temporaries of
 * dead processes first; KeepCopy builds its temporary the same way but gives it a free .corrupt
 * name, MoveAside renames the original to such a name, and Leftovers lists what such steps left.
 * Failures travel through errno, which has to be saved before any cleanup call can change it. A
 * hook can make chosen steps fail as if the system had.
 */
#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{

// Reads errno as it is at this moment, so call it before anything else that may set errno.
std::string Reason() { return std::strerror(errno); }

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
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

// Guards g_hook and stays locked while the hook runs, so a hook must not call SetFaultHook or any
// step that asks the hook again: the mutex is not recursive.
std::mutex g_hookMutex;
AtomicFile::FaultHook g_hook;

/// True (with errno set) when the test seam makes `step` fail.
bool Injected(FileStep step, const std::string& file)
{
    std::lock_guard lock(g_hookMutex);
    if (!g_hook)
    {
        return false;
    }
    // The hook's result is an errno value; 0 lets the real step go ahead.
    int error = g_hook(step, file);
    if (error != 0)
    {
        errno = error;
        return true;
    }
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, const std::string& file)
{
    // write may take fewer bytes than offered, so the loop goes on from where it stopped: if 6 of
    // 10 bytes are taken, the next pass offers the last 4. Empty input skips the loop and leaves
    // an empty file.
    while (size > 0)
    {
        if (Injected(FileStep::Write, file))
        {
            return false;
        }
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            // A signal came before any byte was written; nothing has moved, so the same range is
            // tried again.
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

// Together with the process id this keeps names apart between threads and between successive
// writes.
std::atomic<unsigned> g_tempCounter{0};

std::string TempPrefix(const std::string& name) { return "." + name + ".tmp-"; }

/// The pid in a temporary file's name (".NAME.tmp-PID-N"), or 0 when it is not one of `name`'s.
long TempOwner(const std::string& file, const std::string& name)
{
    const std::string prefix = TempPrefix(name);
    if (file.compare(0, prefix.size(), prefix) != 0)
    {
        return 0;
    }
    char* end = nullptr;
    const long pid = std::strtol(file.c_str() + prefix.size(), &end, 10);
    // For the name "save", ".save.tmp-123-4" gives 123, while ".save.tmp-x" gives 0 because no
    // number follows the prefix. The dash after the number is required; the text behind it is not
    // examined.
    return pid > 0 && end != nullptr && *end == '-' ? pid : 0;
}

// Signal 0 sends nothing and only asks whether the process exists. Only ESRCH counts as gone:
// EPERM means that it lives under another user. This process counts as alive, which protects
// temporaries that its other threads are writing.
bool OwnerIsGone(long pid) { return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

/// Removes temporary files of earlier writes to `path` whose writing process is gone (killed
/// mid-write); files of live processes, and anything else in the folder, are left alone.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.c_str());
    // Cleaning up is best effort: a folder that cannot be listed does not stop the write, and a
    // failed unlink below is ignored too.
    if (dir == nullptr)
    {
        return;
    }
    while (dirent* entry = ::readdir(dir))
    {
        const std::string file = entry->d_name;
        if (long pid = TempOwner(file, name); pid != 0 && OwnerIsGone(pid))
        {
            ::unlink((folder + "/" + file).c_str());
        }
    }
    ::closedir(dir);
}

// For "save", 0 gives "save.corrupt" and 2 gives "save.corrupt.2".
std::string CorruptName(const std::string& path, int n)
{
    std::string target = path;
    target += ".corrupt";
    if (n > 0)
    {
        target += '.';
        target += std::to_string(n);
    }
    return target;
}

/// Writes `bytes` into a fresh temporary file next to `path`, synced and closed; `temp` names it.
/// On failure nothing is left behind and the error says which step failed.
Status WriteTemporary(const std::string& path, std::span<const uint8_t> bytes, std::string& temp)
{
    const std::string folder = FolderOf(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        // The temporary sits in the target's own folder because rename cannot cross file systems.
        // Each pass draws a new counter value and so tries a new name.
        temp = folder + "/" + TempPrefix(NameOf(path)) + std::to_string(::getpid()) + "-" +
               std::to_string(g_tempCounter.fetch_add(1));
        // O_EXCL makes the open fail with EEXIST instead of reusing a file that is already there;
        // the umask still narrows the 0666 mode.
        fd =
            Injected(FileStep::Create, temp) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that is already taken is worth another attempt; any other error would come
        // back under a new name as well.
        if (fd < 0 && errno != EEXIST)
        {
            return Error{"cannot write " + path + ": cannot create a temporary file in " + folder + ": " + Reason() +
                         " (the old file is kept)"};
        }
    }
    if (fd < 0)
    {
        return Error{"cannot write " + path + ": no free temporary file name in " + folder};
    }
    auto fail = [&](const std::string& step) -> Status
    {
        // Taken first, since the close and unlink below may overwrite errno.
        std::string why = Reason();
        if (fd >= 0)
        {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return Error{"cannot write " + path + ": " + step + ": " + why + " (the old file is kept)"};
    };
    if (!WriteAll(fd, bytes.data(), bytes.size(), temp))
    {
        return fail("writing " + temp + " failed");
    }
    // The data has to reach the disk before the rename; otherwise a crash could leave the final
    // name on a file whose content was never stored.
    if (Injected(FileStep::Sync, temp) || ::fsync(fd) != 0)
    {
        return fail("syncing " + temp + " failed");
    }
    // Starts as a failure, so the injected branch, which never sets it, ends in the error path
    // below.
    int closeResult = -1;
    if (Injected(FileStep::Close, temp))
    {
        // The real close may change errno, so the injected code is kept and put back for the
        // message.
        int injected = errno;
        ::close(fd); // the descriptor goes in any case, as after a real failed close
        errno = injected;
    }
    else
    {
        closeResult = ::close(fd);
    }
    // Cleared before the check, as fail would otherwise close the number a second time, when it
    // may already belong to a file opened by another thread.
    fd = -1;
    if (closeResult != 0)
    {
        return fail("closing " + temp + " failed");
    }
    return {};
}

// A rename changes the folder, not the file, so the folder needs its own sync to make the new name
// survive a crash. When this fails the file already has its new name, which is why the message
// says "wrote".
Status SyncFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    int dir = Injected(FileStep::SyncFolder, folder) ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

/// Renames `from` to `to` unless `to` exists; false with errno EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (Injected(FileStep::Rename, to))
    {
        return false;
    }
    // The flag makes the existence check and the rename one step, so no other process can create
    // the target in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    {
        return true;
    }
    // These two codes mean that the file system or kernel lacks the flag; any other one, EEXIST
    // included, is a real answer for the caller.
    if (errno != EINVAL && errno != ENOSYS)
    {
        return false;
    }
    // The file system cannot refuse to replace: a hard link can, then the old name goes.
    if (::link(from.c_str(), to.c_str()) != 0)
    {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace

AtomicFile::FaultHook AtomicFile::SetFaultHook(FaultHook hook)
{
    std::lock_guard lock(g_hookMutex);
    // The swap leaves the previous hook in the parameter, so the caller gets it back and can
    // restore it later.
    std::swap(g_hook, hook);
    return hook;
}

Status AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes)
{
    // Such a path has no file name to build the temporary's name from.
    if (path.empty() || path.back() == '/')
    {
        return Error{"cannot write '" + path + "': not a file path"};
    }
    RemoveStaleTemporaries(FolderOf(path), NameOf(path));
    std::string temp;
    if (Status written = WriteTemporary(path, bytes, temp); !written)
    {
        return written;
    }
    // rename replaces an existing target in one step; if it or the hook fails, the target is
    // untouched and only the temporary has to go.
    if (Injected(FileStep::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::string why = Reason();
        ::unlink(temp.c_str());
        return Error{"cannot write " + path + ": renaming " + temp + " over it failed: " + why +
                     " (the old file is kept)"};
    }
    // An error from here differs from the earlier ones: the new content is already in place, but
    // may not survive a crash.
    return SyncFolder(path);
}

Result<std::vector<uint8_t>> AtomicFile::Read(const std::string& path, size_t maxBytes)
{
    // Non-blocking, so a named pipe with no writer cannot hold the open; refused right after.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        return Error{"cannot read " + path + ": " + Reason()};
    }
    struct stat st
    {
    };
    // Asking the open descriptor rather than the path ties the type and size to the very file that
    // is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
    {
        std::string why = Reason();
        ::close(fd);
        return Error{"cannot read " + path + ": " + why};
    }
    if (!S_ISREG(st.st_mode))
    {
        ::close(fd);
        std::string kind = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a named pipe"
                           : S_ISSOCK(st.st_mode) ? "a socket"
                                                  : "a device";
        return Error{"cannot read " + path + ": it is " + kind + ", not a regular file"};
    }
    // Checked before the buffer is allocated, so a huge file costs no memory; a file of exactly
    // maxBytes is accepted.
    if (uint64_t(st.st_size) > maxBytes)
    {
        ::close(fd);
        return Error{"cannot read " + path + ": " + std::to_string(st.st_size) + " bytes is more than the limit of " +
                     std::to_string(maxBytes)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size is fixed here, so bytes appended to the file during the read are not picked up.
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

Result<std::string> AtomicFile::KeepCopy(const std::string& path, std::span<const uint8_t> bytes)
{
    std::string temp;
    if (Status written = WriteTemporary(path + ".corrupt", bytes, temp); !written)
    {
        return Error{"cannot keep a copy of " + path + ": " + written.ErrorMessage()};
    }
    // Tries the plain .corrupt name, then .corrupt.1 up to .corrupt.999. The temporary is written
    // once and only its rename is repeated, so a taken name costs no second write.
    for (int n = 0; n < 1000; ++n)
    {
        const std::string target = CorruptName(path, n);
        if (RenameNoReplace(temp, target))
        {
            ENGINE_TRY(SyncFolder(target));
            return target;
        }
        if (errno != EEXIST)
        {
            std::string why = Reason();
            ::unlink(temp.c_str());
            return Error{"cannot keep a copy of " + path + " as " + target + ": " + why};
        }
    }
    ::unlink(temp.c_str());
    return Error{"cannot keep a copy of " + path + ": NAME.corrupt through NAME.corrupt.999 all exist"};
}

Result<std::string> AtomicFile::MoveAside(const std::string& path)
{
    struct stat st
    {
    };
    // lstat looks at the path itself, so a link is moved as a link, even one whose target is
    // missing.
    if (::lstat(path.c_str(), &st) != 0)
    {
        return Error{"cannot move " + path + " aside: " + Reason()};
    }
    for (int n = 0; n < 1000; ++n)
    {
        const std::string target = CorruptName(path, n);
        if (Injected(FileStep::Rename, target))
        {
            return Error{"cannot move " + path + " aside to " + target + ": " + Reason()};
        }
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        {
            // Nothing was copied: the file now exists only under this name and the original path
            // is free.
            return target;
        }
        if (errno == EEXIST)
        {
            continue;
        }
        if (errno == EINVAL || errno == ENOSYS)
        {
            // The file system cannot refuse to replace: check first, then rename.
            struct stat other
            {
            };
            // lstat also counts a broken link as a taken name, so the rename below does not
            // replace it.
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

std::vector<std::string> AtomicFile::Leftovers(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    const std::string corrupt = name + ".corrupt";
    std::vector<std::pair<timespec, std::string>> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        return {};
    }
    while (dirent* entry = ::readdir(dir))
    {
        const std::string file = entry->d_name;
        // For "save", both "save.corrupt" and "save.corrupt.12" match, while "save.corrupt.old"
        // does not. The length test refuses "save.corrupt." with nothing after the dot.
        bool isCopy = file == corrupt ||
                      (file.size() > corrupt.size() + 1 && file.compare(0, corrupt.size() + 1, corrupt + ".") == 0 &&
                       file.find_first_not_of("0123456789", corrupt.size() + 1) == std::string::npos);
        long owner = TempOwner(file, name);
        // A temporary counts only when its writer is gone; one of a live process may still be in
        // the middle of a write.
        if (!isCopy && !(owner != 0 && OwnerIsGone(owner)))
        {
            continue;
        }
        struct stat st
        {
        };
        const std::string full = folder + "/" + file;
        // The entry may have vanished since it was listed, in which case it is skipped; links and
        // folders are left out too.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        {
            found.emplace_back(st.st_mtim, full);
        }
    }
    ::closedir(dir);
    // Newest first: whole seconds decide, then nanoseconds, then the path.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b)
              {
                  if (a.first.tv_sec != b.first.tv_sec)
                  {
                      return a.first.tv_sec > b.first.tv_sec;
                  }
                  if (a.first.tv_nsec != b.first.tv_nsec)
                  {
                      return a.first.tv_nsec > b.first.tv_nsec;
                  }
                  return a.second > b.second; // NAME.corrupt.2 before NAME.corrupt.1 when the clock cannot tell
              });
    std::vector<std::string> paths;
    for (auto& [when, file] : found)
    {
        paths.push_back(std::move(file));
    }
    return paths;
}

std::string AtomicFile::NonRegularKind(const std::string& path)
{
    struct stat st
    {
    };
    // An empty result also covers a path that cannot be examined, such as a missing one, so it
    // does not prove that a file exists.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
    {
        return {};
    }
    if (S_ISLNK(st.st_mode))
    {
        struct stat target
        {
        };
        // stat follows the link where lstat did not. A broken link fails here and gets the
        // description below.
        if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        {
            return {}; // a link to a regular file reads like one
        }
        return "a link to something that is not a regular file";
    }
    return S_ISDIR(st.st_mode)    ? "a folder"
           : S_ISFIFO(st.st_mode) ? "a named pipe"
           : S_ISSOCK(st.st_mode) ? "a socket"
                                  : "a device";
}

} // namespace engine
