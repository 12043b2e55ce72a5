#include "platform/memory/HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace hugepageheap {

namespace {

// glibc's own sliding threshold stops at this size on 64-bit systems; fixing
// the top pad stops the sliding, so the threshold is set where it ends.
constexpr int kLargestHeapBlock = 32 << 20;
// Blocks below the mapping threshold that may be taken to make the heap grow;
// a heap whose top holds more than this much free is left as it is.
constexpr std::size_t kNudgeBlock = 64 << 10;
constexpr int kMostNudges = 64;

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::uintptr_t RoundUp(std::uintptr_t v, std::size_t to)
{
    return (v + to - 1) / to * to;
}

} // namespace

std::size_t OfferedPageSize(const char* enabled, const char* pageSize)
{
    if (!enabled || !pageSize || (!std::strstr(enabled, "[always]") && !std::strstr(enabled, "[madvise]")))
        return 0;
    char* end = nullptr;
    const unsigned long long size = std::strtoull(pageSize, &end, 10);
    // A power of two of at least a base page, or nothing usable.
    if (end == pageSize || size < 4096 || (size & (size - 1)) != 0)
        return 0;
    return static_cast<std::size_t>(size);
}

bool UseHugePagesForHeap(std::size_t reserve)
{
    const std::size_t huge =
        OfferedPageSize(FirstLine("/sys/kernel/mm/transparent_hugepage/enabled").c_str(),
                        FirstLine("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size").c_str());
    if (huge == 0 || reserve < huge)
        return false;
    mallopt(M_TOP_PAD, static_cast<int>(reserve));
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // The next growth of the heap takes the whole pad: small blocks are taken
    // until it happens, then given back (they stay in the heap as free room).
    auto* const before = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks;
    blocks.reserve(kMostNudges);
    while (static_cast<char*>(sbrk(0)) == before && blocks.size() < kMostNudges)
        if (void* block = std::malloc(kNudgeBlock))
            blocks.push_back(block);
        else
            break;
    for (void* block : blocks)
        std::free(block);
    auto* const after = static_cast<char*>(sbrk(0));
    const std::uintptr_t start = RoundUp(reinterpret_cast<std::uintptr_t>(before), huge);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) / huge * huge;
    if (before == reinterpret_cast<char*>(-1) || end <= start)
        return false;
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
}

} // namespace hugepageheap
