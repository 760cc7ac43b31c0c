/*
 * Splits an index range into slices that the calling thread and the workers claim from one shared
 * counter. ParallelFor publishes the loop under the mutex and raises m_generation, by which a
 * worker knows there is something new; m_busy counts the workers inside a loop. The loop's state
 * lives in shared members, so one ParallelFor must finish before another starts.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace engine
{

WorkerPool::WorkerPool(int threads)
{
    // The caller counts as thread 0: 4 threads start workers 1 to 3, and 1 or less starts none.
    for (int t = 1; t < std::max(1, threads); ++t)
    {
        m_workers.emplace_back([this, t] { WorkerLoop(t); });
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping.store(true);
    }
    m_wake.notify_all();
    for (std::thread& w : m_workers)
    {
        w.join();
    }
}

void WorkerPool::RunSlices(int thread)
{
    // Rounds up so the remainder gets a slice: count 10 with grain 4 gives 0-4, 4-8 and 8-10.
    const int slices = (m_count + m_grain - 1) / m_grain;
    for (int s = m_nextSlice.fetch_add(1, std::memory_order_relaxed); s < slices;
         s = m_nextSlice.fetch_add(1, std::memory_order_relaxed))
    {
        const int begin = s * m_grain;
        (*m_body)(begin, std::min(m_count, begin + m_grain), thread);
    }
}

void WorkerPool::WorkerLoop(int thread)
{
    constexpr auto kSpin = std::chrono::microseconds(100); // the gap between one frame's loops
    std::uint64_t seen = 0;
    for (;;)
    {
        const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
        while (m_generation.load(std::memory_order_relaxed) == seen && !m_stopping.load(std::memory_order_relaxed) &&
               std::chrono::steady_clock::now() < spinUntil)
        {
            std::this_thread::yield();
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping.load() || m_generation.load() != seen; });
            if (m_stopping.load())
            {
                return;
            }
            // Joins the loop handed out last; one that is over already has no slice left.
            seen = m_generation.load();
            ++m_busy;
        }
        RunSlices(thread);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_busy;
        }
        m_done.notify_one();
    }
}

void WorkerPool::ParallelFor(int count, int grain, const std::function<void(int, int, int)>& body)
{
    grain = std::max(1, grain);
    if (count <= 0)
    {
        return;
    }
    // Runs on the caller alone, still cut by grain, so the body never sees a longer range than it
    // would from a worker.
    if (m_workers.empty() || count <= grain)
    {
        for (int begin = 0; begin < count; begin += grain)
        {
            body(begin, std::min(count, begin + grain), 0);
        }
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A worker that joined the last loop after it ended has still to leave it.
        m_done.wait(lock, [&] { return m_busy == 0; });
        m_body = &body;
        m_count = count;
        m_grain = grain;
        m_nextSlice.store(0, std::memory_order_relaxed);
        m_generation.fetch_add(1);
    }
    m_wake.notify_all();
    RunSlices(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The caller runs out of slices while workers may still be inside theirs, and m_body points to
    // the caller's function, so it must not return earlier.
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_body = nullptr;
}

} // namespace engine
