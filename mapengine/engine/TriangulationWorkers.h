#pragma once
// Threads that triangulate filled areas away from the drawing: the paint
// that first meets an area fills it through the stencil and hands a copy of
// its rings here; a later paint finds the triangles with the set and fills
// the area in one pass. Jobs own their input, so an area's cell may be
// unloaded meanwhile (its triangles are then simply dropped).
#include "mapengine/engine/SurfaceTessellator.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CTriangulationWorkers {
public:
    // threads <= 0: a share of the machine's cores, leaving one to the drawing.
    explicit CTriangulationWorkers(int threads = 0);
    ~CTriangulationWorkers(); // queued jobs are dropped, running ones finished
    CTriangulationWorkers(const CTriangulationWorkers&) = delete;
    CTriangulationWorkers& operator=(const CTriangulationWorkers&) = delete;

    // Queues the rings first..last of the set and registers the result with
    // it. Jobs wait for Release, so that they never slow the frame at hand.
    void Submit(const MapShapeSet& set, const MapShape* const* shapes, int first, int last);
    // Hands the jobs queued so far to the threads (the end of a paint).
    void Release();
    // Releases the jobs and returns once all are done (tests and benchmarks):
    // the caller triangulates the queued ones itself.
    void WaitIdle();

    // The workers' nice value. Not the idle class: a worker holds the heap's
    // lock in its many allocations, and an idle-class holder beside any
    // normal work on its core hardly runs, the window's thread waiting on it.
    static constexpr int kNice = 19;
    // The workers' name in the system's thread lists (set after their nice).
    static constexpr const char* kThreadName = "tv-triangulate";

private:
    struct Job {
        SurfaceRings rings;
        std::shared_ptr<PendingTriangles> result;
    };
    void Run();
    void StartThreads();
    // Runs the queue's first job, the lock held on entry and on return.
    void RunFirstJob(std::unique_lock<std::mutex>& lock);

    int m_threadCount;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::vector<Job> m_held; // queued by the paint under way
    std::deque<Job> m_jobs;
    int m_running = 0;
    bool m_stopping = false;
};
