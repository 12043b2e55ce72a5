/*
 * Collects what a reader thread says and how far it has come, and runs that reader beside a loop
 * that keeps the windows answering. Messages go into one list under a mutex. MarkClientsRead
 * splits that list, TakeBeforeClients hands out the part before the mark, and TakeAfterClients
 * then hands out the rest. Progress is kept in atomics as a step plus thousandths within it, so
 * the waiting thread reads it without the lock.
 */
#include "sources/salesfolder/SalesFolderReading.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

#include "sources/geocache/LocatingProgress.h"
#include "sources/geocache/LocatingUi.h"

void CSalesReading::ShowMessage(const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_said.push_back(text);
}

void CSalesReading::MarkClientsRead()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_mark = m_said.size();
}

std::vector<std::string> CSalesReading::TakeBeforeClients()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // With no mark (m_mark still the largest size_t), min takes every message; resetting the mark
    // to 0 makes a later call take none.
    const std::size_t end = std::min(m_mark, m_said.size());
    std::vector<std::string> before(m_said.begin(), m_said.begin() + static_cast<std::ptrdiff_t>(end));
    m_said.erase(m_said.begin(), m_said.begin() + static_cast<std::ptrdiff_t>(end));
    m_mark = 0;
    return before;
}

std::vector<std::string> CSalesReading::TakeAfterClients()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A moved-from vector is valid but unspecified, hence the clear.
    std::vector<std::string> after = std::move(m_said);
    m_said.clear();
    return after;
}

void CSalesReading::SetStep(int step, int steps)
{
    m_steps = std::max(steps, 1);
    m_step = step;
    m_within = 0;
}

void CSalesReading::SetWithin(std::size_t done, std::size_t total)
{
    m_within = total ? static_cast<int>(std::min<std::size_t>(done, total) * 1000 / total) : 0;
}

int CSalesReading::Thousandths() const
{
    const int steps = m_steps;
    // SetStep keeps steps at least 1: step 1 of 4 with 500 within gives (1000 + 500) / 4 = 375.
    return std::clamp((m_step * 1000 + m_within) / steps, 0, 1000);
}

bool ReadWhilePumping(ILocatingUi& ui, CSalesReading& reading, const std::function<bool()>& read)
{
    std::mutex lock;
    std::condition_variable ended;
    bool done = false, result = false;
    std::exception_ptr thrown;
    // The worker catches everything so that it always sets done and notifies; an exception leaving
    // a std::thread would end the program.
    std::thread worker([&] {
        bool r = false;
        try {
            r = read();
        } catch (...) {
            thrown = std::current_exception();
        }
        std::lock_guard<std::mutex> hold(lock);
        result = r;
        done = true;
        ended.notify_one();
    });
    // The bar is drawn every tenth of a second, as the passes draw theirs;
    // the messages are dispatched more often, which costs this thread
    // nothing while it waits: a late wake-up on a loaded machine then
    // still leaves the window answering well within what a desktop allows.
    constexpr auto kPumpInterval = std::chrono::milliseconds(20);
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastShow{};
    bool shown = false;
    std::unique_lock<std::mutex> hold(lock);
    while (!done) {
        // The lock is released around the window calls so the worker can finish meanwhile; the
        // wait returns early once done is set.
        hold.unlock();
        if (!shown || Clock::now() - lastShow >= CLocatingProgress::kShowInterval) {
            ui.SetReadingProgress(reading.Thousandths(), 1000);
            lastShow = Clock::now();
            shown = true;
        }
        ui.PumpMessages(0);
        if (ui.IsCancelled())
            reading.Cancel();
        hold.lock();
        ended.wait_for(hold, kPumpInterval, [&] { return done; });
    }
    hold.unlock();
    // The join comes before the rethrow, so the thread object is never destroyed while joinable.
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
    return result;
}
