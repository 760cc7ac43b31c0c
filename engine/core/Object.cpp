#include "engine/core/Object.h"

#include "engine/core/ObjectDestroyer.h"
#include "engine/core/SlotPool.h"

#include <cassert>

namespace engine
{
namespace
{
/// Every live object's slot; an ObjectHandle is a handle of this pool.
struct Registry
{
    SlotPool<Object*> slots;
    std::int64_t nextInstanceId = 1;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

bool ObjectHandle::IsValid() const { return Get() != nullptr; }

Object* ObjectHandle::Get() const
{
    Object* const* object = GetRegistry().slots.Find({index, generation});
    return object ? *object : nullptr;
}

Object::Object()
{
    Registry& r = GetRegistry();
    const SlotPool<Object*>::Handle handle = r.slots.Acquire(this);
    m_handle = {handle.index, handle.generation};
    m_instanceId = r.nextInstanceId++;
}

Object::~Object()
{
    Registry& r = GetRegistry();
    assert(r.slots.IsCurrent({m_handle.index, m_handle.generation}) && r.slots[m_handle.index] == this);
    r.slots[m_handle.index] = nullptr;
    r.slots.Release(m_handle.index);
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

std::size_t LiveObjectCount() { return GetRegistry().slots.LiveCount(); }

} // namespace engine
