// For fuzz targets of readers that open a file by name: writes each input into one scratch file
// (on /dev/shm when there is one) and hands its folder over. Fuzz builds only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz
{

/// The scratch folder, made once per process.
inline const std::string& ScratchFolder()
{
    static const std::string folder = []
    {
        std::string pattern =
            std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/swarmline-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

/// Replaces `name` in the scratch folder by `size` bytes of `data`; returns the folder.
inline const std::string& WriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
    {
        std::abort();
    }
    return ScratchFolder();
}

} // namespace fuzz
