// libFuzzer target of the level files and the stroke text: any bytes read as a level file give
// either a checked level or one message, and any bytes as a stroke give points or one message.
// Built by scripts/fuzz.
#include "game/content/LevelFileReader.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto level = LevelFileReader::Parse(text, "fuzz.xml");
    if (level && (level.Value().id < 1 || level.Value().route.size() < 2))
    {
        std::abort(); // a level the reader accepted must keep the designed-level rules
    }
    if (!level && level.ErrorMessage().empty())
    {
        std::abort(); // a refusal always says why
    }
    auto stroke = LevelFileReader::ParseStroke(text);
    if (stroke && stroke.Value().size() < 2)
    {
        std::abort();
    }
    return 0;
}
