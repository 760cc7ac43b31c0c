// A few worker threads for one loop at a time: ParallelFor splits [0, count) into slices of a
// fixed size, runs them on the workers and on the calling thread, and returns when all are done.
// Which slices exist depends only on the count and the slice size, never on timing, so a loop
// whose every index writes only its own results gives the same results for any number of threads.
// Workers spin briefly after a loop before they sleep, so that loops handed out one after another
// start without waking them, and a loop waits only for the workers that joined it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine
{

class WorkerPool
{
public:
    /// `threads` counts the calling thread too: 1 runs every loop inline, on the caller.
    explicit WorkerPool(int threads = 1);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Threads that run a loop, the caller included (1 or more).
    int ThreadCount() const { return static_cast<int>(m_workers.size()) + 1; }
    /// Calls `body(begin, end, thread)` for consecutive slices of at most `grain` indices covering
    /// [0, count); `thread` (0 = the caller, up to ThreadCount() - 1) names the thread running the
    /// slice, for per-thread scratch. Runs inline when there is one thread or a single slice. Not
    /// reentrant: a body must not call ParallelFor on the same pool.
    void ParallelFor(int count, int grain, const std::function<void(int begin, int end, int thread)>& body);

private:
    void WorkerLoop(int thread);
    void RunSlices(int thread);

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::atomic<std::uint64_t> m_generation{0}; ///< bumped (under m_mutex) for every loop handed out
    std::atomic<bool> m_stopping{false};
    int m_busy = 0; ///< workers that joined the current loop and are still inside it
    // The current loop (set under m_mutex before the generation is bumped).
    const std::function<void(int, int, int)>* m_body = nullptr;
    int m_count = 0;
    int m_grain = 1;
    std::atomic<int> m_nextSlice{0};
};

} // namespace engine
