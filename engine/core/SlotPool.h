// The generational slot pool under every handle the engine gives out (objects, routines, tweens):
// a slot is acquired, named by its index and generation, and released; releasing bumps the
// generation, so every handle to the old occupant fails its lookup from then on. Slot 0 is never
// given out (a zero handle is null). It holds values only: it never calls into what they name.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace engine
{

/// Slots of `T` named by generational handles; `Generation` is an unsigned type that wraps
/// (skipping 0, the generation no slot ever has).
template <class T, class Generation = std::uint32_t> class SlotPool
{
    static_assert(std::numeric_limits<Generation>::is_integer && !std::numeric_limits<Generation>::is_signed,
                  "a generation is an unsigned integer");

public:
    /// One slot's name: its index (0 = none) and its generation when it was acquired.
    struct Handle
    {
        std::uint32_t index = 0;
        Generation generation = 0;
        bool operator==(const Handle&) const = default;
    };

    SlotPool() { m_slots.emplace_back(); } // slot 0 is the null handle

    /// Takes a free slot (the most recently freed first) or a new one, holding `value`.
    Handle Acquire(T value = T{})
    {
        std::uint32_t index;
        if (!m_free.empty())
        {
            index = m_free.back();
            m_free.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.value = std::move(value);
        slot.live = true;
        slot.free = false;
        ++m_live;
        return {index, slot.generation};
    }

    /// Ends the occupant of a live slot and frees the slot for reuse. False if it was not live.
    bool Release(std::uint32_t index)
    {
        if (!Retire(index))
        {
            return false;
        }
        Recycle(index);
        return true;
    }

    /// Ends the occupant of a live slot (its handles fail from now on) but keeps the slot from
    /// reuse until Recycle, for an owner that still lists it. False if it was not live.
    bool Retire(std::uint32_t index)
    {
        if (index == 0 || index >= m_slots.size() || !m_slots[index].live)
        {
            return false;
        }
        Slot& slot = m_slots[index];
        slot.live = false;
        ++m_retired;
        if (++slot.generation == 0)
        {
            slot.generation = 1;
        }
        --m_live;
        return true;
    }

    /// Frees a retired slot for reuse (no effect on a live slot or one already free).
    void Recycle(std::uint32_t index)
    {
        if (index == 0 || index >= m_slots.size() || m_slots[index].live || m_slots[index].free)
        {
            return;
        }
        m_slots[index].free = true;
        m_free.push_back(index);
    }

    /// The value a handle names, or null for a null, unknown or stale handle.
    T* Find(Handle handle) { return IsCurrent(handle) ? &m_slots[handle.index].value : nullptr; }
    /// The value a handle names, or null for a null, unknown or stale handle.
    const T* Find(Handle handle) const { return IsCurrent(handle) ? &m_slots[handle.index].value : nullptr; }
    /// True while the handle names its slot's live occupant.
    bool IsCurrent(Handle handle) const
    {
        // Slot 0 is never live, so the null handle fails on `live`.
        return handle.index < m_slots.size() && m_slots[handle.index].live &&
               m_slots[handle.index].generation == handle.generation;
    }
    /// True when the handle names the slot's last occupant, released and the slot not yet taken
    /// again: its value still holds what that occupant left there.
    bool IsLastReleased(Handle handle) const
    {
        if (handle.index == 0 || handle.index >= m_slots.size() || handle.generation == 0)
        {
            return false;
        }
        const Slot& slot = m_slots[handle.index];
        Generation next = static_cast<Generation>(handle.generation + 1);
        if (next == 0)
        {
            next = 1;
        }
        return !slot.live && slot.generation == next;
    }

    /// The value in slot `index` (live or not; 0 < index < SlotCount()).
    T& operator[](std::uint32_t index) { return m_slots[index].value; }
    /// The value in slot `index` (live or not; 0 < index < SlotCount()).
    const T& operator[](std::uint32_t index) const { return m_slots[index].value; }
    /// True while slot `index` has an occupant (0 < index < SlotCount(), as for operator[]).
    bool IsLive(std::uint32_t index) const { return m_slots[index].live; }
    /// The handle of slot `index`'s current (or next) occupant.
    Handle HandleOf(std::uint32_t index) const { return {index, m_slots[index].generation}; }
    /// Slots made so far, slot 0 included: indices below this are valid for operator[].
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(m_slots.size()); }
    /// Number of live slots.
    std::size_t LiveCount() const { return m_live; }
    /// How many occupants have ended so far (Retire and Release): while it is unchanged, every
    /// handle that named a live occupant still does.
    std::uint64_t RetiredCount() const { return m_retired; }

private:
    // The bookkeeping comes first, on the cache line with the value's first fields.
    struct Slot
    {
        Generation generation = 1;
        bool live = false;
        bool free = false; ///< on the free list (set by Recycle, cleared by Acquire)
        T value{};
    };

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
    std::uint64_t m_retired = 0;
};

} // namespace engine
