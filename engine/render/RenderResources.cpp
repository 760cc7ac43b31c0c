/*
 * Queues the ids of destroyed resources under a mutex until the backend takes them. Recording
 * begins with the first TakeReleased call; earlier releases are dropped, so the list can't grow
 * before there is a consumer.
 */
#include "engine/render/RenderResources.h"

#include <atomic>
#include <mutex>

namespace engine::RenderResources
{

namespace
{
std::mutex g_mutex;
std::vector<Released> g_released;
bool g_tracking = false; // nothing to free until a backend asks once
// Atomic, so ids can be taken without the mutex.
std::atomic<std::uint64_t> g_nextId{1};
} // namespace

void NotifyReleased(Kind kind, std::uint64_t id)
{
    std::lock_guard lock(g_mutex);
    if (g_tracking)
    {
        g_released.push_back({kind, id});
    }
}

std::vector<Released> TakeReleased()
{
    std::lock_guard lock(g_mutex);
    g_tracking = true;
    std::vector<Released> out;
    out.swap(g_released);
    return out;
}

void StopTracking()
{
    std::lock_guard lock(g_mutex);
    g_tracking = false;
    g_released.clear();
}

std::uint64_t NextId() { return g_nextId++; }

} // namespace engine::RenderResources
