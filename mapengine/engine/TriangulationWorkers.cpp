#include "mapengine/engine/TriangulationWorkers.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

CTriangulationWorkers::CTriangulationWorkers(int threads)
{
    if (threads <= 0)
        threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
    m_threadCount = threads;
}

CTriangulationWorkers::~CTriangulationWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

// Threads start with the first job: an engine that never fills an area from
// triangles (sheets of outlines, tests) starts none.
void CTriangulationWorkers::StartThreads()
{
    for (int i = 0; i < m_threadCount; ++i) {
        try {
            m_threads.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            break; // the threads made so far share the work
        }
    }
}

void CTriangulationWorkers::Submit(const MapShapeSet& set, const MapShape* const* shapes, int first, int last)
{
    auto result = std::make_shared<PendingTriangles>();
    result->first = first;
    set.Await(result);
    m_held.push_back({CopySurfaceRings(shapes, first, last), std::move(result)});
}

void CTriangulationWorkers::Release()
{
    if (m_held.empty())
        return;
    std::lock_guard lock(m_mutex);
    if (m_threads.empty())
        StartThreads();
    if (m_threads.empty()) {
        // No thread could start: the areas are triangulated here, once.
        for (Job& job : m_held) {
            job.result->triangles = TessellateRings(job.rings);
            job.result->ready.store(true, std::memory_order_release);
        }
    } else {
        for (Job& job : m_held)
            m_jobs.push_back(std::move(job));
        m_wake.notify_all();
    }
    m_held.clear();
}

void CTriangulationWorkers::WaitIdle()
{
    Release();
    std::unique_lock lock(m_mutex);
    // Someone waits: the queue is worked at the caller's priority too (an
    // unprivileged process cannot raise the workers' back).
    while (!m_jobs.empty())
        RunFirstJob(lock);
    m_idle.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

void CTriangulationWorkers::RunFirstJob(std::unique_lock<std::mutex>& lock)
{
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    ++m_running;
    lock.unlock();
    // A set that let go of its result was unloaded: nobody waits for it.
    if (job.result.use_count() > 1)
        job.result->triangles = TessellateRings(job.rings);
    job.result->ready.store(true, std::memory_order_release);
    job = {};
    lock.lock();
    --m_running;
    if (m_jobs.empty() && m_running == 0)
        m_idle.notify_all();
}

void CTriangulationWorkers::Run()
{
    // Below the drawing, yet a thread that normal work beside it cannot
    // starve while it holds the heap's lock. Per thread on Linux.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
    pthread_setname_np(pthread_self(), kThreadName);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        RunFirstJob(lock);
    }
}
