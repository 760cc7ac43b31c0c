// The memory every Transform lives in: fixed-size slots cut from large blocks and handed out in
// order, so the transforms of objects built one after another (the joints of one figure) sit side
// by side, apart from the rest of the heap, and a walk over many of them runs through memory in
// order. A freed slot is the next one handed out. Blocks stay with the process for its next
// transforms; it never returns them to the system.
#pragma once

#include <cstddef>

namespace engine
{

class TransformArena
{
public:
    /// Alignment of every slot (a cache line, so a transform's fields fall in as few lines as can be).
    static constexpr std::size_t kSlotAlign = 64;
    /// Slots per block.
    static constexpr std::size_t kSlotsPerBlock = 1024;

    /// A slot of at least `bytes` (the transform's size; larger requests go to the global heap).
    static void* Allocate(std::size_t bytes);
    /// Gives back a slot from Allocate of the same `bytes`.
    static void Release(void* slot, std::size_t bytes) noexcept;
    /// Slots handed out and not yet given back (for tests).
    static std::size_t LiveSlots();
    /// Calls `visit(slot)` for every slot handed out and not given back, in address order within
    /// each block. `visit` must not allocate or release slots.
    static void ForEachLive(void (*visit)(void* slot));
};

} // namespace engine
