// Base of everything in a scene (game objects and their components) and the generational
// references to them. Each live Object has a slot in one registry; a Ref<T> names the slot and
// its generation, so it goes null when the object is destroyed instead of dangling.
// Raw pointers to objects last only for the length of one call; keep a Ref<T> across frames.
#pragma once

#include "engine/core/SlotPool.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{

class Object;

/// An untyped generational reference to an Object; zero is the null handle.
struct ObjectHandle
{
    std::uint32_t index = 0;      ///< registry slot, 0 = none
    std::uint32_t generation = 0; ///< slot generation when the handle was made

    /// True while the object it names is alive (not yet destroyed).
    bool IsValid() const;
    /// The object, or null once destroyed.
    Object* Get() const;
    /// Asks the processor to fetch what Get reads (a hint for loops over many handles).
    void Prefetch() const;
    bool operator==(const ObjectHandle&) const = default;
    auto operator<=>(const ObjectHandle&) const = default;
};

namespace object_detail
{
/// Every live object's slot; an ObjectHandle names one of them. Here rather than in Object.cpp so
/// that following a handle (every Ref, every frame) can be inlined where it is followed.
inline SlotPool<Object*>& Slots()
{
    static SlotPool<Object*> slots;
    return slots;
}
} // namespace object_detail

inline Object* ObjectHandle::Get() const
{
    Object* const* object = object_detail::Slots().Find({index, generation});
    return object ? *object : nullptr;
}

inline bool ObjectHandle::IsValid() const { return Get() != nullptr; }

inline void ObjectHandle::Prefetch() const
{
    const SlotPool<Object*>& slots = object_detail::Slots();
    if (index < slots.SlotCount())
    {
        __builtin_prefetch(&slots[index]);
    }
}

/// Base of game objects and components: a name, an instance id and a registry slot.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Handle naming this object for as long as it lives.
    ObjectHandle GetHandle() const { return m_handle; }
    /// Unique id for the run (never reused).
    std::int64_t GetInstanceID() const { return m_instanceId; }
    /// True once Destroy was asked for (the object still lives until the end of the frame).
    bool IsDestroyRequested() const { return m_destroyRequested; }

    /// Destroys `object` at the end of the frame (a game object with its children and components).
    static void Destroy(Object* object);
    /// How many objects have ended so far. While it is unchanged, a pointer that following a Ref
    /// gave is still good: a holder that follows the same references every frame can keep the
    /// pointers and follow again only when this moves.
    static std::uint64_t EndedCount() { return object_detail::Slots().RetiredCount(); }

protected:
    friend class ObjectDestroyer;
    std::string m_name;
    bool m_destroyRequested = false;

private:
    ObjectHandle m_handle;
    std::int64_t m_instanceId = 0;
};

/// A typed generational reference: Get() returns the object, or null once it is destroyed.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_handle(object ? static_cast<const Object*>(object)->GetHandle() : ObjectHandle{}) {}

    T* Get() const { return static_cast<T*>(m_handle.Get()); }
    /// Asks the processor to fetch what Get reads.
    void Prefetch() const { m_handle.Prefetch(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return m_handle.IsValid(); }
    bool IsValid() const { return m_handle.IsValid(); }
    ObjectHandle Handle() const { return m_handle; }
    void Reset() { m_handle = {}; }
    bool operator==(const Ref& other) const { return m_handle == other.m_handle; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    ObjectHandle m_handle;
};

/// Hash of a handle, for unordered containers keyed by object.
struct ObjectHandleHash
{
    std::size_t operator()(const ObjectHandle& h) const noexcept
    {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(h.index) << 32) | h.generation);
    }
};

/// Number of live objects (for tests and statistics).
std::size_t LiveObjectCount();

} // namespace engine
