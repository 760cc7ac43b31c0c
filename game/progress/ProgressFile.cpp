#include "game/progress/ProgressFile.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

std::string ProgressFile::PathOf(const std::string& fileName)
{
    return engine::Application::PersistentDataPath() + fileName;
}

bool ProgressFile::Store(const std::string& path, std::span<const uint8_t> bytes, const std::string& what)
{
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
