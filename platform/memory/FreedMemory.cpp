/*
 * Gives memory back to the system in two ways: trimming every heap, or dropping the whole pages
 * inside one block about to be freed.
 */
#include "platform/memory/FreedMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tvplatform {

void GiveFreedMemoryBack()
{
    // A pad of 0 keeps no spare room at the heap's top.
    malloc_trim(0);
}

void GivePagesBack(void* block, std::size_t bytes)
{
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    // Only whole pages inside the block count. With 4096-byte pages, a block at 0x1010 of 0x3000
    // bytes gives start 0x2000 and end 0x4000, one page; a block smaller than a page gives none.
    const std::uintptr_t start = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + bytes) / page * page;
    if (!block || end <= start)
        return;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

} // namespace tvplatform
