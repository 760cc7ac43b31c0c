/*
 * Turns engine::AtomicFile results into log lines and plain bools for callers that own a progress
 * file. Store is the write path, KeepAside and MoveAsideIfNotAFile clear an unusable file out of
 * the way, and Leftovers offers substitutes for a missing one. No state is held here; bytes
 * waiting to be copied belong to the caller.
 */
#include "game/progress/ProgressFile.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

std::string ProgressFile::PathOf(const std::string& fileName)
{
    // No separator is inserted, so `fileName` must bring its own leading slash.
    return engine::Application::PersistentDataPath() + fileName;
}

bool ProgressFile::Store(const std::string& path, std::span<const uint8_t> bytes, const std::string& what,
                         std::optional<std::vector<uint8_t>>* keepFirst)
{
    // The copy has to succeed before the write below, because that write replaces the only place
    // where these bytes exist on disk.
    if (keepFirst != nullptr && keepFirst->has_value())
    {
        engine::Result<std::string> kept = engine::AtomicFile::KeepCopy(path, **keepFirst);
        if (!kept)
        {
            engine::Log::Error(what +
                               " not saved: the file on disk holds records this run could not take over, and no "
                               "copy of it could be kept, so it is left as it is: " +
                               kept.ErrorMessage());
            return false;
        }
        engine::Log::Warning(what + ": the file as it was is kept as " + kept.Value() +
                             " so its content can be recovered");
        // Cleared only once the copy exists: a failed copy is tried again at the next Store, and
        // later saves make no further copies.
        keepFirst->reset();
    }
    engine::Status written = engine::AtomicFile::Write(path, bytes);
    if (!written)
    {
        engine::Log::Error(what + " not saved; the previous file is kept: " + written.ErrorMessage());
        return false;
    }
    return true;
}

bool ProgressFile::KeepAside(const std::string& path, const std::string& what)
{
    engine::Result<std::string> moved = engine::AtomicFile::MoveAside(path);
    if (!moved)
    {
        engine::Log::Error(what + " could not be kept aside: " + moved.ErrorMessage());
        return false;
    }
    engine::Log::Warning(what + " kept as " + moved.Value() + " so its content can be recovered");
    return true;
}

bool ProgressFile::MoveAsideIfNotAFile(const std::string& path, const std::string& what)
{
    const std::string kind = engine::AtomicFile::NonRegularKind(path);
    if (kind.empty())
    {
        return false;
    }
    engine::Log::Error(what + " " + path + " is " + kind + ", not a file; it is not read");
    // The result is not passed on: true tells the caller what stood at the path, not that the move
    // succeeded.
    KeepAside(path, what);
    return true;
}

std::vector<std::string> ProgressFile::Leftovers(const std::string& path)
{
    return engine::AtomicFile::Leftovers(path);
}
