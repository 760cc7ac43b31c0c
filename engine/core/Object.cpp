/*
 * Ties each object's lifetime to a registry slot: the constructor acquires one and keeps its index
 * and generation as the handle, and the destructor clears and releases it. Destroy does not
 * delete; it queues the handle.
 */
#include "engine/core/Object.h"

#include "engine/core/ObjectDestroyer.h"
#include "engine/core/SlotPool.h"

#include <cassert>

namespace engine
{
namespace
{
std::int64_t g_nextInstanceId = 1;
} // namespace

Object::Object()
{
    SlotPool<Object*>& slots = object_detail::Slots();
    const SlotPool<Object*>::Handle handle = slots.Acquire(this);
    m_handle = {handle.index, handle.generation};
    m_instanceId = g_nextInstanceId++;
}

Object::~Object()
{
    SlotPool<Object*>& slots = object_detail::Slots();
    assert(slots.IsCurrent({m_handle.index, m_handle.generation}) && slots[m_handle.index] == this);
    slots[m_handle.index] = nullptr;
    slots.Release(m_handle.index);
}

void Object::Destroy(Object* object)
{
    if (object == nullptr || object->m_destroyRequested)
    {
        return;
    }
    // Marked before queueing, so repeated requests return above and queue nothing more.
    object->m_destroyRequested = true;
    ObjectDestroyer::Enqueue(object->GetHandle());
}

std::size_t LiveObjectCount() { return object_detail::Slots().LiveCount(); }

} // namespace engine
