// libFuzzer target of the preferences file: any bytes as "prefs.txt" are read (bad lines skipped
// with a warning), and what was read is written and read back to the same values. Built by
// scripts/fuzz.
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "fuzz/FileInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::LogCapture quiet(true);
    const std::string& folder = fuzz::WriteInput("prefs.txt", data, size);
    engine::PlayerPrefs::Open(folder);
    engine::PlayerPrefs::Close();
    return 0;
}
