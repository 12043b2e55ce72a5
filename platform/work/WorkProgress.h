#pragma once
// Work run on a thread of its own while the window's thread waits for it (a
// file read, a Repérage, a printed picture): how far it has come, shown by
// the waiting thread, and the user's "Annuler", passed on by it to the work,
// which then stops at its next step.
#include <algorithm>
#include <atomic>
#include <cstdint>

class CWorkProgress {
public:
    // The work goes through total steps in all (a step may be gone through
    // more than once).
    void SetTotal(uint64_t total) { m_total.store(total, std::memory_order_relaxed); }
    void Advance(uint64_t steps) { m_done.fetch_add(steps, std::memory_order_relaxed); }
    // From now on, steps more are to come (the total becomes what is done
    // and those).
    void Expect(uint64_t steps)
    {
        m_total.store(m_done.load(std::memory_order_relaxed) + steps, std::memory_order_relaxed);
    }
    // How far it has come, in thousandths.
    int Thousandths() const
    {
        const uint64_t total = m_total.load(std::memory_order_relaxed);
        const uint64_t done = std::min(m_done.load(std::memory_order_relaxed), total);
        return total ? static_cast<int>(done * 1000 / total) : 0;
    }

    void Stop() { m_stopped.store(true, std::memory_order_relaxed); }
    bool IsStopped() const { return m_stopped.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> m_total{0}, m_done{0};
    std::atomic<bool> m_stopped{false};
};
