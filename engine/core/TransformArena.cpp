#include "engine/core/TransformArena.h"

#include <algorithm>
#include <cstring>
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
struct Arena
{
    std::mutex mutex;
    std::vector<std::byte*> blocks; ///< in address order
    std::vector<void*> freed;       ///< given back, the latest last (handed out first)
    std::byte* next = nullptr;      ///< the first slot never handed out in the newest block
    std::byte* end = nullptr;
    std::size_t live = 0;
};

Arena& TheArena()
{
    // Never destroyed: transforms of objects that outlive main's return still give their slots back.
    static Arena* arena = new Arena;
    return *arena;
}
} // namespace

void* TransformArena::Allocate(std::size_t bytes)
{
    if (bytes > kSlotBytes)
    {
        throw std::bad_alloc(); // every slot has entries beside it: nothing larger lives elsewhere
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
            a.blocks.reserve(a.blocks.size() + 1); // before the block, so that nothing is lost if it throws
            auto* block = static_cast<std::byte*>(::operator new (kBlockBytes, std::align_val_t{kBlockBytes}));
            for (std::size_t i = 0; i < kSlotsPerBlock; ++i)
            {
                new (block + i * sizeof(Matrix4)) Matrix4(1.0f);
                new (block + kRotationsAt + i * sizeof(Quaternion)) Quaternion(1, 0, 0, 0);
            }
            std::memset(block + kFlagsAt, 0, kSlotsPerBlock);
            a.blocks.insert(std::upper_bound(a.blocks.begin(), a.blocks.end(), block), block);
            a.next = block + kSlotsAt;
            a.end = a.next + kSlotBytes * kSlotsPerBlock;
            SWARMLINE_POISON(a.next, kSlotBytes * kSlotsPerBlock);
        }
        slot = a.next;
        a.next += kSlotBytes;
    }
    SWARMLINE_UNPOISON(slot, kSlotBytes);
    ++a.live;
    return slot;
}

void TransformArena::Release(void* slot, std::size_t bytes) noexcept
{
    if (!slot)
    {
        return;
    }
    (void)bytes;
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    FlagOf(slot) = 0;
    SWARMLINE_POISON(slot, kSlotBytes);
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

void TransformArena::ForEachFlagged(void (*visit)(void* slot))
{
    Arena& a = TheArena();
    std::lock_guard lock(a.mutex);
    for (std::byte* block : a.blocks)
    {
        const std::uint8_t* flags = reinterpret_cast<const std::uint8_t*>(block + kFlagsAt);
        for (std::size_t i = 0; i < kSlotsPerBlock; i += 8)
        {
            std::uint64_t word;
            std::memcpy(&word, flags + i, sizeof word); // eight flags at once: most are clear
            if (word == 0)
            {
                continue;
            }
            for (std::size_t k = i; k < i + 8; ++k)
            {
                if (flags[k])
                {
                    visit(block + kSlotsAt + k * kSlotBytes);
                }
            }
        }
    }
}

} // namespace engine
