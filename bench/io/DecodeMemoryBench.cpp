// Peak heap memory and time of decoding crafted save files: streams whose small records claim
// as much memory as they can (null runs over huge or many arrays, byte arrays, empty member
// names, tiny strings). Reports peak_MiB against the ceiling of 64 x input size + 16 MB, and
// whether the stream was accepted. Its own program: it replaces operator new to count bytes.
#include "engine/io/NrbfReader.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <new>
#include <vector>

namespace
{
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void* Allocate(size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
    {
        throw std::bad_alloc();
    }
    size_t live = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live))
    {
    }
    return p;
}

void Release(void* p)
{
    if (p != nullptr)
    {
        g_live.fetch_sub(malloc_usable_size(p));
        std::free(p);
    }
}
} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace
{

struct Stream
{
    std::vector<uint8_t> b;
    void U8(uint8_t v) { b.push_back(v); }
    void I32(int32_t v)
    {
        uint8_t t[4];
        std::memcpy(t, &v, 4);
        b.insert(b.end(), t, t + 4);
    }
    void Header() { U8(0), I32(1), I32(-1), I32(1), I32(0); }
    void PadTo(size_t size) { b.resize(std::max(b.size(), size), 0); } // after MessageEnd: ignored
};

constexpr int32_t kNullMultiple = 14;
constexpr int32_t kArraySingleObject = 16;

/// One object array of INT32_MAX elements covered by a single null run: the classic claim.
std::vector<uint8_t> OneHugeNullRun(size_t size)
{
    Stream s;
    s.Header();
    s.U8(kArraySingleObject), s.I32(1), s.I32(INT32_MAX);
    s.U8(kNullMultiple), s.I32(INT32_MAX);
    s.U8(11);
    s.PadTo(size);
    return s.b;
}

/// An object array whose elements are object arrays of `each` elements, each one null run.
std::vector<uint8_t> ManyNullRuns(size_t size, int32_t each)
{
    const int32_t count = int32_t((size - 40) / 14);
    Stream s;
    s.Header();
    s.U8(kArraySingleObject), s.I32(1), s.I32(count);
    for (int32_t i = 0; i < count; ++i)
    {
        s.U8(kArraySingleObject), s.I32(2 + i), s.I32(each);
        s.U8(kNullMultiple), s.I32(each);
    }
    s.U8(11);
    return s.b;
}

/// One byte array filling the file: one slot per input byte.
std::vector<uint8_t> ByteArray(size_t size)
{
    const int32_t count = int32_t(size - 40);
    Stream s;
    s.Header();
    s.U8(15), s.I32(1), s.I32(count), s.U8(2); // ArraySinglePrimitive of Byte
    s.b.resize(s.b.size() + size_t(count), 7);
    s.U8(11);
    return s.b;
}

/// A class with as many members as bytes left, every name empty, all null.
std::vector<uint8_t> EmptyMemberNames(size_t size)
{
    const int32_t count = int32_t(size - 60);
    Stream s;
    s.Header();
    s.U8(2), s.I32(1), s.U8(1), s.U8('C'), s.I32(count); // SystemClassWithMembers "C"
    s.b.resize(s.b.size() + size_t(count), 0);           // empty names
    s.U8(kNullMultiple), s.I32(count);
    s.U8(11);
    return s.b;
}

/// An object array of one-character strings.
std::vector<uint8_t> TinyStrings(size_t size)
{
    const int32_t count = int32_t((size - 40) / 7);
    Stream s;
    s.Header();
    s.U8(kArraySingleObject), s.I32(1), s.I32(count);
    for (int32_t i = 0; i < count; ++i)
    {
        s.U8(6), s.I32(2 + i), s.U8(1), s.U8('x');
    }
    s.U8(11);
    return s.b;
}

void Decode(benchmark::State& state, const std::function<std::vector<uint8_t>(size_t)>& make)
{
    const size_t size = size_t(state.range(0)) << 20;
    const std::vector<uint8_t> input = make(size);
    size_t peak = 0;
    bool accepted = false;
    for (auto _ : state)
    {
        const size_t before = g_live.load();
        g_peak.store(before);
        {
            auto graph = engine::nrbf::NrbfReader::Decode(input);
            accepted = graph.Ok();
            benchmark::DoNotOptimize(graph);
        }
        peak = std::max(peak, g_peak.load() - before);
    }
    const double ceiling = 64.0 * double(input.size()) + 16e6;
    state.counters["input_MiB"] = double(input.size()) / (1 << 20);
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["ceiling_MiB"] = ceiling / (1 << 20);
    state.counters["peak_of_ceiling"] = double(peak) / ceiling;
    state.counters["accepted"] = accepted ? 1 : 0;
}

} // namespace

BENCHMARK_CAPTURE(Decode, one_huge_null_run, OneHugeNullRun)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, null_runs_of_100000, [](size_t n) { return ManyNullRuns(n, 100000); })
    ->Arg(1)
    ->Arg(16)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, null_runs_of_40, [](size_t n) { return ManyNullRuns(n, 40); })
    ->Arg(1)
    ->Arg(16)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, byte_array, ByteArray)->Arg(1)->Arg(16)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, empty_member_names, EmptyMemberNames)
    ->Arg(1)
    ->Arg(16)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, tiny_strings, TinyStrings)->Arg(1)->Arg(16)->Iterations(2)->Unit(benchmark::kMillisecond);
