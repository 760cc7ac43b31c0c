#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace engine
{

WorkerPool::WorkerPool(int threads)
{
    for (int t = 1; t < std::max(1, threads); ++t)
    {
        m_workers.emplace_back([this, t] { WorkerLoop(t); });
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& w : m_workers)
    {
        w.join();
    }
}

void WorkerPool::RunSlices(int thread)
{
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
    std::uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping)
            {
                return;
            }
            seen = m_generation;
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
    if (m_workers.empty() || count <= grain)
    {
        for (int begin = 0; begin < count; begin += grain)
        {
            body(begin, std::min(count, begin + grain), 0);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_body = &body;
        m_count = count;
        m_grain = grain;
        m_nextSlice.store(0, std::memory_order_relaxed);
        m_busy = static_cast<int>(m_workers.size());
        ++m_generation;
    }
    m_wake.notify_all();
    RunSlices(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_body = nullptr;
}

} // namespace engine
