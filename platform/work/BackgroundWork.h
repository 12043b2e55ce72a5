#pragma once
// The slow part of one user action (requests to a server) made on a worker
// thread, so that the interface keeps answering meanwhile. The calling code
// stays synchronous: it waits through the waiter the interface installed,
// which shows a wait window with "Annuler" until the work ends and may stop
// it; without a waiter (the core tests, the tools) the calling thread simply
// waits.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CBackgroundWork {
public:
    // work runs on the worker; it looks at the cancel flag often enough to
    // end soon after it is set.
    using Work = std::function<void(const std::atomic<bool>& cancel)>;

    explicit CBackgroundWork(Work work);
    // A worker still running is stopped and joined.
    virtual ~CBackgroundWork();
    CBackgroundWork(const CBackgroundWork&) = delete;
    CBackgroundWork& operator=(const CBackgroundWork&) = delete;

    void Start();
    // True once the work has ended (false while running after limit).
    bool WaitFor(std::chrono::milliseconds limit);
    // Waits for the end and joins the worker.
    void Wait();
    bool Ended() const;
    // From any thread: the work ends soon.
    void Cancel();
    bool CancelAsked() const { return m_cancel.load(); }

protected:
    // Stops and joins the worker; a derived class whose work uses its
    // members calls it first in its destructor.
    void Join();

private:
    Work m_work;
    std::atomic<bool> m_cancel{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_endedSignal;
    bool m_ended = false;
    std::thread m_worker;
};

// How the calling thread waits for started work: it returns once the work
// has ended (or after stopping it).
using WorkWaiter = std::function<void(CBackgroundWork&)>;
// Installs the waiter of the process; returns the one it replaces.
WorkWaiter SetWorkWaiter(WorkWaiter waiter);
// Starts the work, waits for it through the installed waiter, and joins it.
void RunBackgroundWork(CBackgroundWork& work);
