/*
 * Runs one work function on a thread of its own while the caller blocks: RunBackgroundWork starts
 * it, hands it to the process-wide waiter when one is installed, then waits and joins. The worker
 * sets the ended flag under the mutex and signals, and WaitFor, Wait and Ended read that flag.
 */
#include "platform/work/BackgroundWork.h"

namespace {

WorkWaiter& TheWaiter()
{
    static WorkWaiter waiter;
    return waiter;
}

} // namespace

CBackgroundWork::CBackgroundWork(Work work) : m_work(std::move(work)) {}

CBackgroundWork::~CBackgroundWork()
{
    Join();
}

void CBackgroundWork::Join()
{
    // Cancelling first lets the join end soon when the work heeds the flag.
    Cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void CBackgroundWork::Start()
{
    // Call once: the lambda holds this, so the object must outlive the thread, which the
    // destructor's join ensures.
    m_worker = std::thread([this] {
        if (m_work)
            m_work(m_cancel);
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_endedSignal.notify_all();
    });
}

bool CBackgroundWork::WaitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_endedSignal.wait_for(lock, limit, [this] { return m_ended; });
}

void CBackgroundWork::Wait()
{
    {
        std::unique_lock lock(m_mutex);
        m_endedSignal.wait(lock, [this] { return m_ended; });
    }
    if (m_worker.joinable())
        m_worker.join();
}

bool CBackgroundWork::Ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

void CBackgroundWork::Cancel()
{
    m_cancel.store(true);
}

WorkWaiter SetWorkWaiter(WorkWaiter waiter)
{
    WorkWaiter previous = std::move(TheWaiter());
    TheWaiter() = std::move(waiter);
    return previous;
}

void RunBackgroundWork(CBackgroundWork& work)
{
    work.Start();
    if (const WorkWaiter& waiter = TheWaiter())
        waiter(work);
    work.Wait();
}
