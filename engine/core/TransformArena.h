// The memory every Transform lives in: fixed-size slots cut from large blocks and handed out in
// order, so the transforms of objects built one after another (the joints of one figure) sit side
// by side, apart from the rest of the heap, and a walk over many of them runs through memory in
// order. A freed slot is the next one handed out. Blocks stay with the process for its next
// transforms; it never returns them to the system.
//
// Beside its slots a block keeps, for each slot, the values every reader of a transform's world
// pose needs, in compact arrays of their own: the world matrix (one cache line), the world
// rotation (four to a line) and the stale flag (64 to a line). A block is aligned to its own size,
// so a slot's entries are found from the slot's address alone, without reading the slot.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>

namespace engine
{

namespace transform_arena_detail
{
/// Bytes a block keeps beside each slot: a world matrix, a world rotation and a flag.
constexpr std::size_t kEntryBytes = sizeof(Matrix4) + sizeof(Quaternion) + 1;
constexpr std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }
/// The most slots of `slotBytes`, at most `n`, that fit a block with their entries ahead of them.
constexpr std::size_t SlotsFitting(std::size_t n, std::size_t slotBytes, std::size_t blockBytes, std::size_t align)
{
    return RoundUp(n * kEntryBytes, align) + n * slotBytes <= blockBytes
               ? n
               : SlotsFitting(n - 1, slotBytes, blockBytes, align);
}
} // namespace transform_arena_detail

class TransformArena
{
public:
    /// Alignment of every slot (a cache line, so a transform's fields fall in as few lines as can be).
    static constexpr std::size_t kSlotAlign = 64;
    /// Bytes of a slot: a Transform's fields, in whole cache lines.
    static constexpr std::size_t kSlotBytes = 192;
    /// Bytes of a block, and its alignment.
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 18;

public:
    /// Slots per block.
    static constexpr std::size_t kSlotsPerBlock =
        transform_arena_detail::SlotsFitting(kBlockBytes / (transform_arena_detail::kEntryBytes + kSlotBytes),
                                             kSlotBytes, kBlockBytes, kSlotAlign) /
        8 * 8;

private:
    static constexpr std::size_t kRotationsAt = kSlotsPerBlock * sizeof(Matrix4);
    static constexpr std::size_t kFlagsAt = kRotationsAt + kSlotsPerBlock * sizeof(Quaternion);
    static constexpr std::size_t kSlotsAt = transform_arena_detail::RoundUp(kFlagsAt + kSlotsPerBlock, kSlotAlign);
    static_assert(kSlotsAt + kSlotsPerBlock * kSlotBytes <= kBlockBytes, "a block holds its slots and their entries");

    static std::uintptr_t BlockOf(const void* slot)
    {
        return reinterpret_cast<std::uintptr_t>(slot) & ~static_cast<std::uintptr_t>(kBlockBytes - 1);
    }
    static std::size_t IndexOf(const void* slot)
    {
        return (reinterpret_cast<std::uintptr_t>(slot) - BlockOf(slot) - kSlotsAt) / kSlotBytes;
    }

public:
    /// A slot of `bytes` (at most kSlotBytes: the transform's size); its flag is clear.
    static void* Allocate(std::size_t bytes);
    /// Gives back a slot from Allocate of the same `bytes`; clears its flag.
    static void Release(void* slot, std::size_t bytes) noexcept;
    /// Slots handed out and not yet given back (for tests).
    static std::size_t LiveSlots();

    /// The world matrix kept for the slot that `slot` points into.
    static Matrix4& MatrixOf(const void* slot) { return reinterpret_cast<Matrix4*>(BlockOf(slot))[IndexOf(slot)]; }
    /// The world rotation kept for that slot.
    static Quaternion& RotationOf(const void* slot)
    {
        return reinterpret_cast<Quaternion*>(BlockOf(slot) + kRotationsAt)[IndexOf(slot)];
    }
    /// The stale flag kept for that slot (set: its world values are out of date).
    static std::uint8_t& FlagOf(const void* slot)
    {
        return reinterpret_cast<std::uint8_t*>(BlockOf(slot) + kFlagsAt)[IndexOf(slot)];
    }

    /// Calls `visit(slot)` for every slot whose flag is set, in address order within each block
    /// (the flag is read again just before each call, so a visit may clear the flags of slots
    /// after it). `visit` must not allocate or release slots.
    static void ForEachFlagged(void (*visit)(void* slot));
};

} // namespace engine
