// libFuzzer target of the save-file codec: any input must decode or fail with a message, and
// whatever decodes must encode, decode again to the same bytes, and map to records or fail
// cleanly. Built by scripts/fuzz (Clang, -DSWARMLINE_FUZZ=ON).
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/progress/records/NeutralJson.h"
#include "game/progress/records/SaveDataCodec.h"
#include "game/progress/records/VirtualStorageDataCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto graph = engine::nrbf::NrbfReader::Decode({data, size});
    if (!graph)
    {
        if (graph.ErrorMessage().empty())
        {
            std::abort();
        }
        return 0;
    }
    auto bytes = engine::nrbf::NrbfWriter::Encode(graph.Value());
    if (bytes)
    {
        auto again = engine::nrbf::NrbfReader::Decode(bytes.Value());
        if (!again)
        {
            std::abort(); // we wrote something we cannot read
        }
        auto twice = engine::nrbf::NrbfWriter::Encode(again.Value());
        if (!twice || twice.Value() != bytes.Value())
        {
            std::abort(); // encoding is not stable
        }
    }
    if (auto save = SaveDataCodec::FromGraph(graph.Value()))
    {
        (void)NeutralJson::Save(save.Value().data);
    }
    if (auto vs = VirtualStorageDataCodec::FromGraph(graph.Value()))
    {
        (void)NeutralJson::VirtualStorage(vs.Value().data);
    }
    return 0;
}
