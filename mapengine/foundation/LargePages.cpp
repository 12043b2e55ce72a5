/*
 * Anonymous private mappings, zero-filled by the kernel, with transparent huge pages requested
 * through madvise.
 */
#include "mapengine/foundation/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace largepages {

void* Map(std::size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // Advice only: without huge pages the mapping works with plain ones.
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void Advise(void* p, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    // Rounds the start up and the end down to 2 MB: a 4 MB array at 1 MB advises only 2 MB to 4
    // MB.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (p && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void Unmap(void* p, std::size_t bytes)
{
    if (p)
        munmap(p, bytes);
}

} // namespace largepages
