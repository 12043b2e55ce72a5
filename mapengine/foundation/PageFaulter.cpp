#include "mapengine/foundation/PageFaulter.h"

#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

#include "mapengine/foundation/LargePages.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older kernels refuse it
#endif

void CPageFaulter::Start(void* data, std::size_t size)
{
    Wait();
    // Whole pages inside the array only: the pages at its ends may belong to
    // other allocations (faulting them in would still be harmless).
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end <= begin + largepages::kHugePage)
        return; // a few pages: not worth a thread
    try {
        m_thread = std::thread([begin, end] {
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        // no thread to be had: the pass faults the pages in itself
    }
}

void CPageFaulter::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
