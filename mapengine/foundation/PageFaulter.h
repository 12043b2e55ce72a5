#pragma once
// The room of a large array faulted in ahead of its use. Filling hundreds
// of megabytes page by page is mostly page faults, dear on a virtual
// machine: a pass that appends one record at a time between geocodings
// should not take them on its own thread.
#include <cstddef>
#include <thread>

// Faults in the pages of an array for writing on a thread of its own, while
// the caller goes on (a pass that will append to it one record at a time
// while it geocodes). The contents are not touched. Advice only: where the
// system or a thread is lacking, nothing is done.
class CPageFaulter {
public:
    CPageFaulter() = default;
    ~CPageFaulter() { Wait(); }
    CPageFaulter(const CPageFaulter&) = delete;
    CPageFaulter& operator=(const CPageFaulter&) = delete;

    // After the faults of a previous Start are done.
    void Start(void* data, std::size_t size);
    // Returns when the faults are done: call before the array is freed or
    // moved.
    void Wait();

private:
    std::thread m_thread;
};
