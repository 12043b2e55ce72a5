#include "mapengine/foundation/LargePages.h"

#include <sys/mman.h>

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

void Unmap(void* p, std::size_t bytes)
{
    if (p)
        munmap(p, bytes);
}

} // namespace largepages
