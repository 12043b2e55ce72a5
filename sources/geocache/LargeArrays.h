#pragma once
// Memory for the large arrays of a locating pass (a base's records, a
// cache's room for its misses). Filling hundreds of megabytes page by page
// is mostly page faults; these keep them few and off the pass's thread.
#include <cstddef>
#include <thread>

// Asks for huge pages behind a large array about to be filled: a base of
// 100,000 records otherwise takes some 24,000 page faults. Advice only.
void AdviseHugePages(void* data, std::size_t size);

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
