#include "engine/core/TransformArena.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SWARMLINE_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define SWARMLINE_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define SWARMLINE_POISON(at, bytes) ((void)(at), (void)(bytes))
#define SWARMLINE_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace engine
{

namespace
{
constexpr std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }

/// Every slot has the size of a Transform, rounded up to whole cache lines.
constexpr std::size_t kSlotBytes = RoundUp(sizeof(Transform), TransformArena::kSlotAlign);

struct Block
{
    std::byte* slots = nullptr;
    std::vector<std::uint8_t> live; ///< one flag per slot, kept apart so the walk needs no freed slot
    std::size_t liveCount = 0;      ///< a block without live slots is passed over whole
};

struct Arena
{
    std::mutex mutex;
    std::vector<Block> blocks; ///< in address order
    std::vector<void*> freed;  ///< given back, the latest last (handed out first)
    std::byte* next = nullptr; ///< the first slot never handed out in the newest block
    std::byte* end = nullptr;
    std::size_t live = 0;
};

Arena& TheArena()
{
    // Never destroyed: transforms of objects that outlive main's return still give their slots back.
    static Arena* arena = new Arena;
    return *arena;
}

/// Sets the flag of `slot`, which lies in one of the blocks.
void SetLive(Arena& a, void* slot, bool live)
{
    auto* at = static_cast<std::byte*>(slot);
    auto it = std::upper_bound(a.blocks.begin(), a.blocks.end(), at,
                               [](const std::byte* p, const Block& b) { return p < b.slots; });
    Block& block = *(it - 1);
    block.live[static_cast<std::size_t>(at - block.slots) / kSlotBytes] = live ? 1 : 0;
    block.liveCount += live ? 1 : std::size_t(-1);
}
} // namespace

void* TransformArena::Allocate(std::size_t bytes)
{
    if (bytes > kSlotBytes)
    {
        return ::operator new(bytes);
    }
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    void* slot = nullptr;
    if (!a.freed.empty())
    {
        slot = a.freed.back();
        a.freed.pop_back();
    }
    else
    {
        if (a.next == a.end)
        {
            auto* block =
                static_cast<std::byte*>(::operator new (kSlotBytes* kSlotsPerBlock, std::align_val_t{kSlotAlign}));
            Block entry{block, std::vector<std::uint8_t>(kSlotsPerBlock, 0)};
            const auto at = std::upper_bound(a.blocks.begin(), a.blocks.end(), block,
                                             [](const std::byte* p, const Block& b) { return p < b.slots; });
            a.blocks.insert(at, std::move(entry));
            a.next = block;
            a.end = block + kSlotBytes * kSlotsPerBlock;
            SWARMLINE_POISON(block, kSlotBytes * kSlotsPerBlock);
        }
        slot = a.next;
        a.next += kSlotBytes;
    }
    SWARMLINE_UNPOISON(slot, kSlotBytes);
    SetLive(a, slot, true);
    ++a.live;
    return slot;
}

void TransformArena::Release(void* slot, std::size_t bytes) noexcept
{
    if (!slot)
    {
        return;
    }
    if (bytes > kSlotBytes)
    {
        ::operator delete(slot);
        return;
    }
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    SWARMLINE_POISON(slot, kSlotBytes);
    SetLive(a, slot, false);
    --a.live;
    try
    {
        a.freed.push_back(slot);
    }
    catch (...)
    {
        // Out of memory for the list: the slot is lost, not reused; nothing else changes.
    }
}

std::size_t TransformArena::LiveSlots()
{
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    return a.live;
}

void TransformArena::ForEachLive(void (*visit)(void* slot))
{
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    for (const Block& block : a.blocks)
    {
        if (block.liveCount == 0)
        {
            continue;
        }
        const std::uint8_t* live = block.live.data();
        for (std::size_t i = 0; i < kSlotsPerBlock; ++i)
        {
            if (live[i])
            {
                visit(block.slots + i * kSlotBytes);
            }
        }
    }
}

} // namespace engine
