#include "engine/core/Object.h"

#include "engine/core/ObjectDestroyer.h"

#include <cassert>

namespace engine
{
namespace
{
struct Slot
{
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry
{
    std::vector<Slot> slots{Slot{}}; // slot 0 is the null handle
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::int64_t nextInstanceId = 1;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

bool ObjectHandle::IsValid() const
{
    const Registry& r = GetRegistry();
    return index != 0 && index < r.slots.size() && r.slots[index].generation == generation &&
           r.slots[index].object != nullptr;
}

Object* ObjectHandle::Get() const
{
    const Registry& r = GetRegistry();
    if (index == 0 || index >= r.slots.size())
    {
        return nullptr;
    }
    const Slot& slot = r.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

Object::Object()
{
    Registry& r = GetRegistry();
    std::uint32_t index;
    if (!r.freeSlots.empty())
    {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    m_handle = {index, r.slots[index].generation};
    m_instanceId = r.nextInstanceId++;
    ++r.live;
}

Object::~Object()
{
    Registry& r = GetRegistry();
    Slot& slot = r.slots[m_handle.index];
    assert(slot.object == this);
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0)
    {
        slot.generation = 1;
    }
    r.freeSlots.push_back(m_handle.index);
    --r.live;
}

void Object::Destroy(Object* object)
{
    if (object == nullptr || object->m_destroyRequested)
    {
        return;
    }
    object->m_destroyRequested = true;
    ObjectDestroyer::Enqueue(object->GetHandle());
}

std::size_t LiveObjectCount() { return GetRegistry().live; }

} // namespace engine
