// Decode and encode of the rich_save fixture: the generic graph alone, and the whole save-record
// path (bytes <-> SaveData). tools/save-speed/compare-with-dotnet runs ReadSaveRecords and
// WriteSaveRecords beside the standard .NET formatter on the same file and prints the ratios.
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/progress/records/SaveDataCodec.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>

namespace
{

const std::vector<uint8_t>& RichBytes()
{
    static const std::vector<uint8_t> bytes = []
    {
        std::ifstream in(std::string(SWARMLINE_SOURCE_DIR) + "/tests/fixtures/nrbf/rich_save.QAV", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void DecodeGraph(benchmark::State& state)
{
    const auto& bytes = RichBytes();
    for (auto _ : state)
    {
        auto graph = engine::nrbf::NrbfReader::Decode(bytes);
        benchmark::DoNotOptimize(graph);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(DecodeGraph);

void EncodeGraph(benchmark::State& state)
{
    auto graph = engine::nrbf::NrbfReader::Decode(RichBytes());
    std::vector<uint8_t> out;
    for (auto _ : state)
    {
        auto status = engine::nrbf::NrbfWriter::Encode(graph.Value(), out);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(EncodeGraph);

void ReadSaveRecords(benchmark::State& state)
{
    const auto& bytes = RichBytes();
    for (auto _ : state)
    {
        auto save = SaveDataCodec::Read(bytes);
        benchmark::DoNotOptimize(save);
    }
}
BENCHMARK(ReadSaveRecords);

// The records' share of ReadSaveRecords: mapping an already decoded graph to SaveData.
void SaveRecordsFromGraph(benchmark::State& state)
{
    auto graph = engine::nrbf::NrbfReader::Decode(RichBytes());
    for (auto _ : state)
    {
        auto save = SaveDataCodec::FromGraph(graph.Value());
        benchmark::DoNotOptimize(save);
    }
}
BENCHMARK(SaveRecordsFromGraph);

void WriteSaveRecords(benchmark::State& state)
{
    SaveData save = SaveDataCodec::Read(RichBytes()).Take();
    for (auto _ : state)
    {
        auto bytes = SaveDataCodec::Write(save);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(WriteSaveRecords);

} // namespace
