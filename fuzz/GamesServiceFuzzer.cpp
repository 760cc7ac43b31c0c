// libFuzzer target of the local games service's file: any bytes as "games-service.txt" are read
// (bad lines skipped and a copy kept, or a file that is not readable at all moved aside) without a
// crash, and every log line stays printable text.
// Built by scripts/fuzz.
#include "engine/core/Log.h"
#include "engine/services/LocalGamesService.h"
#include "fuzz/FileInput.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::LogCapture quiet(true);
    const std::string& folder = fuzz::WriteInput(engine::LocalGamesService::kFileName, data, size);
    {
        engine::LocalGamesService service(folder);
        (void)service.IsAuthenticated();
    }
    for (const auto& entry : quiet.Entries())
    {
        for (unsigned char c : entry.text)
        {
            if (c < 0x20 || c >= 0x7F)
            {
                std::abort(); // raw bytes reached the log
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove(folder + "/" + engine::LocalGamesService::kFileName + ".corrupt", ec);
    return 0;
}
