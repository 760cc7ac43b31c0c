// Makes steps of the atomic writer fail in tests, through its fault seam, so "disk full",
// "read-only", "rename fails" and "fsync fails" are tested whoever runs the tests (root too).
// Header only; restores the previous seam when it goes out of scope.
#pragma once

#include "engine/io/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support
{

/// While alive, `step` fails with `error` on every file whose path ends with `onlyPaths` ("" = all).
class ScopedFileFault
{
public:
    ScopedFileFault(engine::FileStep step, int error, std::string onlyPaths = "")
        : ScopedFileFault(step, error,
                          [onlyPaths](const std::string& file)
                          {
                              return file.size() >= onlyPaths.size() &&
                                     file.compare(file.size() - onlyPaths.size(), onlyPaths.size(), onlyPaths) == 0;
                          })
    {
    }
    /// `step` fails with `error` on every file `applies` is true for.
    ScopedFileFault(engine::FileStep step, int error, std::function<bool(const std::string&)> applies)
    {
        m_previous = engine::AtomicFile::SetFaultHook(
            [this, step, error, applies](engine::FileStep at, const std::string& file)
            {
                if (at != step || !applies(file))
                {
                    return 0;
                }
                ++m_hits;
                return error;
            });
    }
    ~ScopedFileFault() { engine::AtomicFile::SetFaultHook(std::move(m_previous)); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    /// How many times the fault was injected.
    int Hits() const { return m_hits; }

private:
    engine::AtomicFile::FaultHook m_previous;
    std::atomic<int> m_hits{0};
};

/// A folder made read-only for the test's life: real permissions for a normal user; for root,
/// whom permissions do not stop, an injected "Permission denied" on creating files in it.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& folder) : m_folder(folder)
    {
        if (::geteuid() == 0)
        {
            const std::string inside = folder + "/";
            m_fault = std::make_unique<ScopedFileFault>(engine::FileStep::Create, EACCES,
                                                        [inside](const std::string& file)
                                                        { return file.compare(0, inside.size(), inside) == 0; });
        }
        else
        {
            std::filesystem::permissions(folder,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        }
    }
    ~ReadOnlyFolder()
    {
        if (!m_fault)
        {
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        }
    }

private:
    std::string m_folder;
    std::unique_ptr<ScopedFileFault> m_fault;
};

} // namespace testing_support
