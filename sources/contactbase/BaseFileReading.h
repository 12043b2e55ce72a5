#pragma once
// A contact-base file read on a thread of its own while the window's thread
// waits for it: how far the reading has come, shown by the waiting thread,
// and the user's "Annuler", passed on by it to the reading, which then stops
// at its next batch of records.
#include <algorithm>
#include <atomic>
#include <cstdint>

class CBaseFileReading {
public:
    // The reading goes through total records in all (a record may be gone
    // through more than once).
    void SetTotal(uint64_t total) { m_total.store(total, std::memory_order_relaxed); }
    void Advance(uint64_t records) { m_done.fetch_add(records, std::memory_order_relaxed); }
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
